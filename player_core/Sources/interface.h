#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interface_errors.h"
#include "kit/numeric_string_compare.h"
#include "player_output_interface.h"
#include "vesk_core/change_log.h"
#include "vesk_core/editor.h"
#include "vesk_core/show_data.h"
#include "vesk_core/song_log.h"
#include "vesk_core/timeline.h"
#include "vesk_core/version.h"
#include "vesk_core/vesk_event.h"
#include "vesk_midi/frame_rate.h"
#include "vesk_midi/midi_commands.h"
#include "vesk_midi/midi_end_point.h"
#include "vesk_midi/midi_message_dispatcher.h"
#include "vesk_midi/midi_time_code_controller.h"

class Player;
class ShowActivation;

// The player engine's façade over one show folder: finds the show data, the score and the
// change-log versions, keeps the change-log editor, and reaches the concrete player through
// GetPlayer. The product's player interface derives from it, runs Initialize once from its own
// construction, and calls EnableSubscriptions when it is complete; the learned MIDI commands
// act only from then on. Its destructor calls RemoveSubscriptions first.
//
// The process-wide folders, thread-exception log path and active change log become this show's
// once its show data has loaded (Initialize), and stay so once the product is complete: a
// construction that fails leaves those of the show open before as they were.
class Interface {
public:
    using SongNames = std::map<std::string, std::string, kit::NumericStringCompare>;
    using LogMap = std::map<std::string, std::string, kit::NumericStringCompare>;
    using PanelEvents = std::vector<std::unique_ptr<cmn::VeskEvent>>;

    // NoShowData, NoChangeLog, UnreadableChangeLog, or CL::ChangeLogVersionError for a newest log
    // of a newer format.
    Interface(const std::string& showFolder, const std::string& settingsFolder);
    virtual ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    virtual std::unique_ptr<std::istream> GetScoreTar();
    virtual void SetOutputDeviceUid(const char* uid);
    virtual std::string GetOutputDeviceUid();
    virtual bool SetVolume(double level);
    virtual bool SetVolume(double level, vesk_audio::VolumeType type);
    virtual double GetVolume();
    virtual double GetVolume(vesk_audio::VolumeType type);
    virtual SongNames GetSongNamesBySongNumber() = 0;
    virtual void SetOscControlDefaultPort(uint16_t port);
    virtual void DoOscProcessing(bool on);
    virtual unsigned GetCurrentStartTickIndex() = 0;
    virtual std::map<uint8_t, std::string> GetCommandNames();
    // Connects the command input; std::out_of_range for an index outside 0 to 255.
    virtual void SetMidiSource(int index);

    std::string GetShowDirectory() const;
    std::string GetShowDataFilename() const;
    // The bare file name; "" when the folder has no score.
    std::string GetScoreFilename() const;
    std::string GetSettingsFilename() const;
    // Null before Initialize.
    CL::Editor* GetChangeLogEditor();

    // Halts and shuts the player down, joins the GUI updater's threads, disconnects the MIDI
    // input and the time code and drops the learned commands. May run again.
    void Shutdown();
    // Lets every thread end at its next wake-up without joining it.
    void PrepareForExit();

    // Transport
    void Play();
    // Cancels a pending caesura instead of pausing, unless faded.
    void Pause(bool flag);
    void Stop();
    void Continue();
    // Leaves the current vamp, fermata or caesura.
    void FlowControlExit();
    void NextSong();
    void PrevSong();
    // Stops when playing (reporting it), then loads the song.
    void LoadSong(std::string song);
    // Loads the song at the tick; plays on when it was playing.
    void LoadSongAtTime(std::string song, unsigned tick);
    void Seek(unsigned tick);
    void SeekLeft();
    void SeekRight();
    void SeekToNextMeasure();
    void SeekToPreviousMeasure();
    // False, without moving, when the current song has no bar with that label.
    bool SeekToBar(std::string barLabel);
    // The completion runs on the player's thread when the fade ends.
    void Fade(std::function<void()> done, float seconds);
    void FadeTo(std::function<void()> done, float seconds, float level);
    void CancelFade();
    void SetTempoScale(double factor);
    void SetTransposition(int semitones);

    // Player state
    unsigned char GetState();
    bool GetIsStopped();
    // False while faded, unlike the player's IsPlaying.
    bool GetIsPlaying();
    bool GetIsPaused();
    bool GetIsFaded();
    bool IsStopped();
    double GetElapsedTime();
    unsigned GetMinStartTickIndex();
    // The settled tick the GUI updater shows.
    unsigned GetTickIndex();
    std::string GetCurrentSongNumber();
    // Sends every GUI report once, on the calling thread.
    void UpdateOnce();

    // Show queries
    unsigned GetSongStartTickIndex(std::string song);
    unsigned GetSongLength(std::string song);
    unsigned GetSongAudioStartTick(const std::string& song);
    unsigned GetSongAudioEndTick(const std::string& song);
    bool SongExists(const std::string& song);
    std::string GetActualSongNumber(const std::string& song);
    // Valid until the active change log is replaced.
    const CL::SongLog* GetSongLog();
    unsigned char GetAttacca(std::string song);
    void SetAttacca(std::string song, unsigned char value);
    // Pointers into the active change log.
    std::vector<cmn::VeskEvent*> GetMarkers();
    PanelEvents GetChangeLogPanelEvents();
    const CL::NetworkPathVectorT& GetNetworks();
    // std::invalid_argument "No such network ID".
    const CL::NetworkPath& GetNetwork(const std::string& networkId);
    // Keyed by output-path id.
    const std::map<std::string, CL::OutputPath>& GetOutputPathMap();
    void onAddOutputhPath(const CL::OutputPath& path);
    void onRemoveOutputhPath(const CL::OutputPath& path);
    std::string GetShowName();
    std::string GetCustomerName();
    unsigned GetInvertedLoopEventCount() const;
    std::string GetInvertedLoopEventDescription() const;
    std::string GetModifiedClickEditLog();
    std::string GetTempoScaleWarnings();
    // (song number, tick) of a score page; std::out_of_range for a page no song has.
    std::pair<std::string, unsigned> LookupPage(unsigned page);

    // Change-log versions; version numbers outside 0 to 65535 raise std::out_of_range.
    std::string SaveChangelog(int majorVersion, int minorVersion);
    std::string SaveChangelog(bool newMajor);
    std::string SaveChangelogCopy();
    std::string GetChangelogFilename() const;
    void SetChangelogFilename(std::string filename);
    std::string GetLogVersion();
    void SetLogVersion(std::string version);
    LogMap GetLogMap() const;
    void LoadNewChangeLog();
    void MovePlayheadOutOfCut(unsigned start, unsigned end);

    // MIDI commands and time code
    std::vector<MidiEndPoint> GetMidiSources();
    std::vector<MidiEndPoint> GetMidiDestinations();
    unsigned char GetConnectedSourceIndex();
    bool HasMidiSource();
    std::map<uint8_t, midi_commands::LearnedCommand> GetLearnedCommands();
    std::vector<int> GetAllowedCommandStatuses();
    void LearnMidiCommand(uint8_t id);
    bool IsMidiCommandLearning(uint8_t id);
    void SetMidiCommand(uint8_t id, uint8_t status, uint8_t channel, uint8_t note);
    void UnsetMidiCommand(uint8_t id);
    void ActivateMidiTimeCode();
    void CancelMidiTimeCode();
    bool GetMidiTimeCodeIsActive();
    unsigned char GetFrameRate();
    void SetFrameRate(unsigned char rate);
    std::string GetFrameRateAsString();
    void SetFrameRateFromString(const std::string& text);
    std::vector<std::string> GetFrameRateStrings();
    unsigned GetMidiTimeCodeOutputPortIndex();
    bool GetHasMidiTimeCodeOutputPortIndex();
    void SetMidiTimeCodeOutputPortIndex(unsigned index);

    // Bars, beats and timeline
    TL::TimelineSequence<TL::BarsBeats> GetBarsBeats(std::string song);
    TL::TimelineSequence<TL::BarsBeats> GetBarsBeats(std::string song, bool applyClicks);
    // std::out_of_range when the current song has no beats.
    TL::BarsBeats GetBarBeatByTick(unsigned tick, bool applyClicks, bool nearest);
    TL::BarsBeats GetBarBeatByTick(unsigned tick);
    TL::BarsBeats GetBarBeatLeftByTick(unsigned tick);
    unsigned GetAvailableShiftAfterBarBeat(unsigned tick, bool applyClicks);
    std::string GetBarString(unsigned tick);
    int GetClickValueAt(unsigned tick);
    std::vector<int> GetClickValues(unsigned tick, unsigned);
    TL::Timeline GetTimeline();
    void PrintTimeline(std::string song);

protected:
    virtual bool GetHasConductBeat();
    virtual void LoadChangeLogEditor();
    virtual void LoadShowData();
    virtual Player& GetPlayer() = 0;

    // Show data (UnreadableShowData when it cannot be read), then this show made the process's
    // open show, then repaired inverted events, editor and page map; once, from the product's
    // construction. Songs the change log names and the show data lacks are reported in one
    // warning line.
    void Initialize();
    void LoadPageNumbers();
    void SetVersionTarget(long target);

    vesk_midi::ShowData& GetShowData();
    MidiMessageDispatcher& GetMidiMessageDispatcher();
    MidiTimeCodeController& GetMidiTimeCodeController();

    // The product is complete: this show stays the process's open show.
    void EnableSubscriptions();
    void RemoveSubscriptions();
    // True once Shutdown has run to its end.
    bool HasShutDown() const;

private:
    std::string CurrentSong_();
    // Saves the active log as the version made from the current one, under the exclusive lock;
    // the version is restored when the save fails.
    std::string Save_(const std::function<cmn::VESKVersion(const cmn::VESKVersion&)>& nextVersion);
    void Subscribe_(const std::string& name, void (Interface::*action)());
    void WarnOfSongsMissingFromShowData_();
    void PauseForMidiCommand_();
    // Pauses the GUI updater and reports the stop when the player was playing.
    void StopIfPlaying_();

    std::string changeLogFilename_;
    std::map<cmn::VESKVersion, std::string> versionMap_;
    std::unique_ptr<vesk_midi::ShowData> showData_;
    std::string showDataFilename_;
    std::unique_ptr<CL::Editor> editor_;
    std::string scoreFilename_;
    std::map<unsigned, std::pair<std::string, unsigned>> pageMap_;
    MidiMessageDispatcher midiMessageDispatcher_;
    midi_commands::MidiCommands midiCommands_;
    MidiTimeCodeController midiTimeCodeController_;
    uint32_t invertedLoopEventCount_ = 0;
    std::string invertedLoopEventDescription_;
    std::atomic<bool> subscriptionsEnabled_{false};
    std::atomic<bool> shutDown_{false};
    std::string showFolder_;
    std::string settingsFolder_;
    // Read by the constructor, active from Initialize on.
    std::unique_ptr<CL::ChangeLog> loadedChangeLog_;
    std::unique_ptr<ShowActivation> activation_;
};
