#pragma once

// Controller of the main window "MusicalMain.qml": owns the open show (the player interface
// created through the product factory, wrapped in a ShowManager), the window's message dialogs and
// the about window, wires the window's signals to its slots and applies the user settings.
//
// The class is split by concern over several files:
//   musical_main_controller.cpp            construction, show load, edit gate, wiring, dialogs
//   musical_main_controller_status.cpp     the player's status reports
//   musical_main_controller_transport.cpp  transport and fades
//   musical_main_controller_osc.cpp        the OSC receiver and the outgoing cue queue
//   musical_main_controller_osc_manager.cpp  the OSC manager window
//   musical_main_controller_midi_manager.cpp the MIDI manager window
//   musical_main_controller_audio_manager.cpp  the audio settings window
//   musical_main_controller_edit_tools.cpp the edit tools and the edits made in the window
//   musical_main_controller_save_share.cpp save, share and the server's newest change log
//   musical_main_controller_changelog_manager.cpp  the change-log manager window
//   musical_main_controller_output_paths.cpp the output-paths window and its changes to the show
// The files' slots wire and forward; the logic of an area lives in helpers of its own:
//   edit_tool_opener.h          the edit tools, one table keyed by the event code of their edits
//   musical_main_names.h        the window's property, signal and function names
//   qml_signatures.h            connections and calls by signature text
//   status_presenter.h          what a status report shows in the banner
//   window_update_pacer.h       the pacing of the window's updates from the status reports
//   osc_cue_queue.h             the OSC cues held while the player stands still
//   save_share_versions.h       the versions a save and a share write
//   window_request_gate.h       the requests of the window and of the change-log manager that
//                               wait in a local event loop
//
// Threads: everything runs on the GUI thread except PlayerStatusCallback / PostPlayerStatus and
// the fade completion functions, which the player calls on its own threads; they only fill the
// status inbox and post queued calls whose context is this controller, so Qt drops calls still
// pending when it is destroyed. The destructor first unregisters from the status channel, which
// waits for a report in flight.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controller/qml_controller.h"
#include "edit_meta_types.h"
#include "lists/event_info_item.h"
#include "lists/marker_info_item.h"
#include "main_window/osc_cue_queue.h"
#include "main_window/status_report_inbox.h"
#include "main_window/window_request_gate.h"
#include "main_window/window_update_pacer.h"
#include "output_paths/output_path_meta_type.h"
#include "vesk_core/change_log.h"
#include "vesk_core/vesk_event.h"
#include "vesk_osc/OscSettings.h"

class Interface;
class QQmlEngine;

namespace notify {
class EventObserver;
}

namespace TL {
struct BarsBeats;
}

namespace vesk {
class AppSettings;
class PlayerFactory;
class ShowManager;
class VeskPlayerOscCallback;
namespace osc {
class OscServer;
}
} // namespace vesk

namespace vesk::qt {

class AboutWindowController;
class AudioManagerController;
class CaesuraToolController;
class ChangelogManagerController;
class ClickToolController;
class CutToolController;
class DialogQueue;
class EditController;
class EditModel;
class MarkerToolController;
class MidiManagerController;
class MixerController;
class OscManagerController;
class OscToolController;
class OutputPathsManagerController;
class ResponsiveMenuController;
class ScoreViewController;
class RepeatToolController;
class SkipToolController;
class TempoToolController;
class TimelineController;
class TransposeToolController;
class VampToolController;
class WebServiceAccess;
struct LogVersion;

class MusicalMainController : public QmlController {
    Q_OBJECT
    friend class EditToolOpener;

public:
    // Loads the window and the show of `showFolder` (an absolute path). The player engine's
    // errors (NoShowData, NoChangeLog, UnreadableChangeLog, UnreadableShowData,
    // CL::ChangeLogVersionError) pass out; the window is then already shown.
    MusicalMainController(QQmlEngine* engine, PlayerFactory* factory, QString showFolder);
    // Stops a playing player, then releases it: the show manager shuts it down once.
    ~MusicalMainController() override;

    // Opens the show folder's show, releasing a show that is already open.
    void LoadShow();
    // The edit gate: editing is allowed unless the change log is read-only.
    void EnableEditing();

    bool IsEditingAllowed() const;
    // The edit model's needs-save flag; false while there is no edit model.
    bool NeedsSave() const;

    // Replaces the message dialog on screen (start-up messages wait for the one before them).
    void ShowDialog(const std::string& message, const std::string& title, int type);

    // The open show; empty before the first load.
    std::shared_ptr<Interface> GetPlayer() const;
    std::shared_ptr<ShowManager> GetShowManager() const;
    // The open show's editing controllers; null before the first load.
    EditController* GetEditController() const;
    TimelineController* GetTimelineController() const;

signals:
    void PlayStarted();
    void Stopped();
    void Paused();
    void Fading();
    void FadeComplete(bool gotoNextSong);
    void JumpToBarResult(bool success);
    void AdminPermissionSet(bool admin);
    // The user asked to close the window (the launcher decides); put off while a request of the
    // window waits.
    void Closing();
    void SaveCompleted();
    // Another change log was taken into use: the song list re-reads the attacca states.
    void SignalAttaccaUpdate();
    void MidiLearned(int commandId, int midiStatus, int channel, int note);
    void MidiUnlearned(int commandId);

public slots:
    void SetAdminPermission(bool admin);
    void onError(const std::string& message, const std::string& title);
    void onInformation(const std::string& message, const std::string& title);
    // A row chosen in the event list selects its region on the timeline.
    void onEventItemChanged(EventInfoItem item);

private slots:
    // The window's close: Closing now, or once the request of the window that waits is over.
    void WindowClosing_();

    // ---- Player status reports: section kept by the status reports' file ----------------------
public:
    // The GUI channel's callback; `context` is the controller. Any thread.
    static void PlayerStatusCallback(int code, int value, const char* text, void* context);
    // Copies the report into the status inbox, where it makes a waiting one of its kind stale, and
    // has the GUI thread take the inbox at its next frame. Any thread.
    void PostPlayerStatus(int code, int value, const char* text);
    // GUI thread.
    void HandlePlayerStatus(int code, int value, const QString& text);
    void SetContinueButtonHighlight(bool highlight);

public slots:
    // The banner's lamps, each lit for half a second.
    void HighlightMidiLamp();
    void HighlightOscLamp();
    void HighlightOscOutgoingLamp();

private:
    // Handles what waits in the status inbox, at most once a frame and never sooner after an update
    // than that update took: a flood of reports (a stream of song changes) costs the window one
    // update at a time, with the newest state, and leaves the GUI thread time for the rest.
    Q_INVOKABLE void TakePlayerStatus_();
    // The flow-control badge: its text, the count when there is one, the colour of its kind.
    void ShowFlowControl_(const QString& text, int value);
    // The timeline and the edit panel follow the loaded song; the mixer is rebuilt for it, at the
    // next turn of the event loop, when the product shows it.
    void SongChanged_(const std::string& songNumber);
    // Makes the mixer anew and counts its cost into the window's update.
    void RebuildMixer_();
    void MakeMixer_();
    void InvokeBannerFunction_(const char* function);

    // Rebuilt at every song change the window takes when the product shows the mixer.
    std::unique_ptr<MixerController> mixer_;
    // From a stop until playback starts again, nothing holds the playback: the flow-control badge
    // and the continue button's glow stay out. What the player reports meanwhile is kept and shown
    // at the start, so a report that arrives before the start's own is not lost.
    bool flowStateShown_ = false;
    struct ReportedFlowState {
        QString badge;
        int count = 0;
        bool glow = false;
    };
    ReportedFlowState reportedFlow_;
    StatusReportInbox statusInbox_;
    // Runs TakePlayerStatus_ once the pause after the window's last update is over.
    QTimer statusFrameTimer_;
    // Runs RebuildMixer_ once after the song changes of a take.
    QTimer mixerRebuildTimer_;
    // The window's last update: when it ended and what it cost (the take and its mixer).
    WindowUpdatePacer updatePacer_;
    // ---- end of the player status reports' section ---------------------------------------------

    // ---- Transport and fades: section kept by the transport's file ------------------------------
public slots:
    void Play_();
    void Stop_();
    void PauseToggle_(bool fadeCompleted = false);
    void PauseToggleSlot_();
    void ContinuePlay_();
    void ContinueFlow_();
    void NextSong_();
    void PrevSong_();
    void JumpToBar_(QString bar);
    void JumpToBarStartRequested();
    void SeekNextBarRequested_();
    void SeekPrevBarRequested_();
    void SeekNextMarkerRequested_();
    void SeekPrevMarkerRequested_();
    void ZoomInRequested_();
    void ZoomOutRequested_();
    void Fade_(int fadeTimeMs);
    void FadeTo_(int fadeTimeMs, double targetVolumerPercent);
    void FadeToStop_(int fadeTimeMs);
    void FadeComplete_(bool gotoNextSong);

private:
    // What a fade's completion does on the GUI thread, given the player that faded.
    using FadeAction = std::function<void(MusicalMainController&, Interface&)>;

    // The show manager's player; empty without one.
    std::shared_ptr<Interface> ShowManagerPlayer_() const;
    // Nothing without a player; a failure is shown as "Playback Error".
    void RunOnPlayer_(const std::shared_ptr<Interface>& player,
                      const std::function<void(Interface&)>& action);
    void ZoomTimeline_(const char* function);
    // A completion for the player's thread that posts `action` to the GUI thread, where it runs
    // only while this controller still holds the player asked to fade now.
    std::function<void()> FadeCompletion_(FadeAction action);
    // ---- end of the transport and fades' section -----------------------------------------------

    // ---- OSC hooks: section kept by the OSC hooks' file -------------------------------------------
public:
    // (Re)starts the OSC receiver, or stops it, by the product's switch and the OSC settings; a
    // failure is shown as "OSC Server Error".
    void SetUpOsc();
    // Sends the held cues of the current song and drops the others.
    void FlushOscQueue();

public slots:
    // A cue that playback passed: sent at once while playing, held otherwise.
    void onEnqueueOscCommand(CL::Osc osc, std::uint32_t delay);
    void onClearOscQueue();

private:
    // The OSC settings file in the settings folder.
    QString GetOscSettingsPath() const;
    void LoadOscSettings_();
    // At show load, before the player: a new cue sender when the product switches OSC on.
    void CreateCueSender_();
    void ConnectCueSender();
    void ReleaseCueSender_();
    void ReleaseOscServer_();

    osc::OscSettings oscSettings_;
    std::unique_ptr<osc::OscServer> oscServer_;
    std::shared_ptr<VeskPlayerOscCallback> cueSender_;
    OscCueQueue cueQueue_;
    // ---- end of the OSC hooks' section ---------------------------------------------------------

    // ---- OSC manager window: section kept by the OSC manager's file ----------------------------
public slots:
    // Opens a new OSC manager window, replacing an open one.
    void ShowOscManager_();
    // Stores the destinations in the change log and the settings in their file, then restarts the
    // OSC receiver with the settings; a failure is shown as "OSC Settings Failed to Save".
    void onOscSettingsUpdated_(osc::OscSettings settings, CL::NetworkPathVectorT& networks);

private:
    std::unique_ptr<OscManagerController> oscManager_;
    // ---- end of the OSC manager window's section -----------------------------------------------

    // ---- MIDI manager window: section kept by the MIDI manager's file ---------------------------
public slots:
    // Re-reads the user settings and opens a new MIDI manager window, replacing an open one; a
    // failure is shown as "MIDI Manager Error".
    void ShowMidiManager_();

private:
    // At start-up: connects the MIDI input saved in the user settings when the machine has it, so
    // learned commands act without opening the MIDI manager.
    void ConnectSavedMidiSource_();
    std::unique_ptr<MidiManagerController> midiManager_;
    // ---- end of the MIDI manager window's section ----------------------------------------------

    // ---- Audio settings window: section kept by the audio manager's file -----------------------
public slots:
    // Opens a new audio settings window, replacing an open one.
    void ShowAudioManager_();
    // Stops playback, applies the chosen output device and volume to the player and stores both
    // in the user settings; a failure is shown as "Error Updating Audio Settings".
    void onAudioSettingsUpdated();

private:
    std::unique_ptr<AudioManagerController> audioManager_;
    // ---- end of the audio settings window's section --------------------------------------------
    // ---- Edit tools and edits: section kept by the edit tools' file ------------------------------
    // One tool window of each kind at most, opened and closed by the EditToolOpener.
public slots:
    // Open a tool to create an edit at the timeline's selection (or the playhead): ticks.
    void onCaesuraButton(int tick);
    void onClickButton(int start, int end);
    void onCutButton(int start, int end);
    void onMarkerButton(int tick);
    // Only when the product has OSC.
    void onOscButton(int tick);
    void onRepeatButton(int start, int end);
    void onSkipButton(int start, int end);
    void onTempoButton(int start, int end);
    void onTransposeButton(int start, int end);
    void onVampButton(int start, int end);
    // Open a tool on an existing edit of its kind.
    void onCaesuraEdit(cmn::VeskEvent* event);
    void onClickEdit(cmn::VeskEvent* event);
    void onCutEdit(cmn::VeskEvent* event);
    void onMarkerEdit(cmn::VeskEvent* event);
    void onOscEdit(cmn::VeskEvent* event);
    void onRepeatEdit(cmn::VeskEvent* event);
    void onSkipEdit(cmn::VeskEvent* event);
    void onTempoEdit(cmn::VeskEvent* event);
    void onTransposeEdit(cmn::VeskEvent* event);
    void onVampEdit(cmn::VeskEvent* event);
    void onCaesuraToolClosing();
    void onClickToolClosing();
    void onCutToolClosing();
    void onMarkerToolClosing();
    void onOscToolClosing();
    void onRepeatToolClosing();
    void onSkipToolClosing();
    void onTempoToolClosing();
    void onTransposeToolClosing();
    void onVampToolClosing();
    // The tool of the event's kind; nothing for a null event or a kind without a tool.
    void onEditButton(cmn::VeskEvent* event);
    void onEditDoubleClicked();
    void onEditValueUpdated();
    // A region dragged on the timeline, kept inside the song.
    void onVeskEditDragged(const cmn::VeskEvent* event, int start, int end, bool adjustLeft,
                           bool adjustRight);
    void onVeskEditSelectedExternally(const cmn::VeskEvent* event);
    void onMarkerItemChanged(MarkerInfoItem item);
    void onAttaccaStageChanged(std::string songNumber, UInt8 state);
    void onSelectAllRequested_();

private:
    // Wires the window's tool buttons and the edit controller's requests to the slots above.
    void ConnectEditTools_();
    // Deletes the open tool windows (later).
    void ReleaseEditTools_();
    void ShowClickToolNotice_();
    // Runs a slot's body; a std::exception is shown as "Edit Failed".
    void RunEditSlot_(const std::function<void()>& body);

    QPointer<CaesuraToolController> caesuraTool_;
    QPointer<ClickToolController> clickTool_;
    QPointer<CutToolController> cutTool_;
    QPointer<MarkerToolController> markerTool_;
    QPointer<OscToolController> oscTool_;
    QPointer<RepeatToolController> repeatTool_;
    QPointer<SkipToolController> skipTool_;
    QPointer<TempoToolController> tempoTool_;
    QPointer<TransposeToolController> transposeTool_;
    QPointer<VampToolController> vampTool_;
    // ---- end of the edit tools' section ---------------------------------------------------------

    // ---- Save, share and the server's change log: section kept by the save and share file -------
    // Each reports its failure in a dialog and brings the edit bar's buttons up to date again.
public slots:
    // Saves the edits as the newest local version's next minor version.
    void onSaveButton();
    // Saves the edits as the next major version above the server's, then uploads it.
    void onSaveAndUploadButton();
    // Fetches the server's newest change log into the show folder and takes it into use.
    void GetLatestLogClicked_();

private:
    void ConnectSaveShare_();
    // Takes the show folder's change log of that file name into use: the player reloads the current
    // song with it, and the output-paths window is made anew over its paths.
    void UseChangeLog_(const std::string& fileName);
    // Writes the change log as that version, takes it into use and counts it as saved.
    void SaveAsVersion_(LogVersion version);
    // Saves as the next major version above the server's and uploads it; when no reply came after
    // the whole file had left, the server's list tells whether it was shared.
    void Share_();
    void FetchLatestLog_();
    // After a failed upload: removes the unshared major version's file and saves the edits as the
    // next minor version of the newest local one, as a save would have, and returns that version;
    // nothing, and the file stays, when that one has the last minor version.
    std::optional<LogVersion> KeepUnsharedEdits_(const std::string& unsharedFile, LogVersion newestLocal);
    void RefreshSaveShareButtons_();
    std::filesystem::path ShowDirectory_() const;
    // The web service as the show settings file names it now.
    WebServiceAccess WebService_() const;
    // ---- end of the save and share section -------------------------------------------------------

    // ---- Change-log manager window: section kept by the change-log manager's file ---------------
    // Each reports its failure as "Error Selecting Change Log".
public slots:
    // Opens a new change-log manager window, replacing an open one.
    void ShowChangelogManager_();
    // Takes the version of the manager's local row into use; nothing when its file is gone.
    void ChangelogLocalSelected_(int row);
    // Fetches the version of the manager's server row into the show folder and takes it into use.
    void ChangelogServerSelected_(int row);
    void ChangelogManagerClosing_();

private:
    void ConnectChangelogManager_();
    // Deletes the manager and its window (later).
    void ReleaseChangelogManager_();
    // Runs a request of the manager that waits in a local event loop, as a request of the main
    // window (RunWindowRequest_). Meanwhile the manager's window is ignored, except that closing it
    // releases the manager once the request is over; false when that happened.
    bool RunChangelogManagerRequest_(const std::function<void()>& request);

    // A Qt child of this controller; null while the window is closed.
    QPointer<ChangelogManagerController> changelogManager_;
    WindowRequestGate changelogManagerRequests_;
    // ---- end of the change-log manager section ----------------------------------------------------

    // ---- Output paths: section kept by the output paths' file -----------------------------------
public slots:
    void ShowOutputPaths_();
    // A path added, changed or removed in the output-paths window changes the change log, which
    // then needs saving; a failure is shown as "Error Saving Output Paths".
    void onAddOutputhPath(const CL::OutputPath& path);
    void onRemoveOutputhPath(const CL::OutputPath& path);

private:
    // At show load: a new hidden window over the player's output paths.
    void CreateOutputPaths_();
    void ConnectOutputPaths_();
    void RunOutputPathSlot_(const std::function<void()>& body);

    std::shared_ptr<OutputPathsManagerController> outputPaths_;
    // ---- end of the output paths' section --------------------------------------------------------

private:
    void RegisterPlayerStatus();
    void ReleaseShow();
    void LoadAlbumArt();
    void CreateAboutWindow();
    void ApplyUserSettings();
    void ShowRehearsalNotice();
    void ConnectWindow();
    void CreateMenu();
    void ConnectMenu();
    void LoadScoreView();
    void CreateEditing();
    void ReleaseEditing();
    // Runs a request of the window that waits in a local event loop: a share, the latest log, a
    // request of the change-log manager. Meanwhile the slots that start another, a save and a switch
    // of change log do nothing (they look at IsBusy), and a close of the window is put off until the
    // request is over.
    void RunWindowRequest_(const std::function<void()>& request);

    std::atomic<bool> ready_{false};
    PlayerFactory* factory_;
    std::unique_ptr<DialogQueue> dialogs_;
    std::shared_ptr<Interface> player_;
    std::shared_ptr<ShowManager> showManager_;
    std::unique_ptr<AboutWindowController> aboutWindow_;
    std::unique_ptr<ResponsiveMenuController> menu_;
    // Made anew at every show load.
    std::unique_ptr<ScoreViewController> scoreView_;
    std::unique_ptr<EditController> editController_;
    std::unique_ptr<TimelineController> timeline_;
    QString showFolder_;
    QString settingsFolder_;
    std::unique_ptr<notify::EventObserver> eventObserver_;
    bool editingAllowed_ = false;
    WindowRequestGate requestGate_;
    std::shared_ptr<AppSettings> userSettings_;
    QString showName_;
};

} // namespace vesk::qt
