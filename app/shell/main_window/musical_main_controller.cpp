// Construction, show load, edit gate, wiring and dialogs of the main window controller.

#include "main_window/musical_main_controller.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "audio_manager/audio_manager_controller.h"
#include "controller/edit_controller.h"
#include "dialogs/about_window_controller.h"
#include "dialogs/dialog_controller.h"
#include "dialogs/dialog_queue.h"
#include "dialogs/dialog_type.h"
#include "factory/player_factory.h"
#include "interface.h"
#include "main_window/frame_pacer.h"
#include "main_window/musical_main_names.h"
#include "main_window/player_status_code.h"
#include "main_window/qml_signatures.h"
#include "menu/responsive_menu_controller.h"
#include "midi_manager/midi_manager_controller.h"
#include "mixer/mixer_controller.h"
#include "model/edit_model.h"
#include "osc/osc_manager_controller.h"
#include "score/score_view_controller.h"
#include "settings/app_settings.h"
#include "show/show_manager.h"
#include "timeline/timeline_controller.h"
#include "vesk_core/editor.h"
#include "vesk_core/event_observer.h"
#include "vesk_core/file_functions.h"
#include "vesk_osc/OscServer.h"
#include "vesk_osc_player/VeskPlayerOscCallback.h"

namespace vesk::qt {

namespace {

const QUrl mainWindowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/MusicalMain.qml"));
const QString albumArtFileName = QStringLiteral("AlbumArtwork.jpg");

namespace names = musical_main;

// The window's requests to this controller, and this controller's news to the window.
constexpr SignatureConnection windowRequests[] = {
    {names::playSignal, "Play_()"},
    {names::stopSignal, "Stop_()"},
    {names::pauseSignal, "PauseToggle_()"},
    {names::fadeSignal, "Fade_(int)"},
    {names::continueFlowSignal, "ContinueFlow_()"},
    {names::nextSongSignal, "NextSong_()"},
    {names::prevSongSignal, "PrevSong_()"},
    {names::jumpToBarSignal, "JumpToBar_(QString)"},
    {names::closingSignal, "WindowClosing_()"},
};
// Here `signal` belongs to this controller and `method` to the window, the reverse of the table
// above; ConnectWindow swaps sender and receiver to match.
constexpr SignatureConnection windowUpdates[] = {
    {"PlayStarted()", names::playStartedSignal},
    {"Stopped()", names::stoppedSignal},
    {"Paused()", names::pausedSignal},
    {"Fading()", names::fadingSignal},
    {"JumpToBarResult(bool)", names::jumpToBarResultSignal},
    {"AdminPermissionSet(bool)", names::setAdminPermissionSignal},
};
// While the Continue button glows, the window draws at most 30 frames a second.
constexpr std::chrono::milliseconds kFramePeriod{33};

} // namespace

// Status reports are registered before the show loads, so the reports of the load already have a
// receiver. While ready_ is false, LoadShow skips the wiring and the OSC start; both follow here,
// once the menu and the OSC settings exist. An exception from the load passes out of the
// constructor.
MusicalMainController::MusicalMainController(QQmlEngine* engine, PlayerFactory* factory, QString showFolder)
    : QmlController(engine, mainWindowUrl, nullptr, true,
                    QVariantMap{{QString::fromLatin1(names::showAlbumArtImage), factory->showAlbumArtImage},
                                {QString::fromLatin1(names::showFade), factory->showFade}})
    , factory_(factory)
    , dialogs_(std::make_unique<DialogQueue>())
    , showFolder_(std::move(showFolder))
{
    QObject* window = GetQmlObject();
    if (window == nullptr)
        throw std::runtime_error("The main window could not be loaded.");
    RegisterPlayerStatus();
    // The pacer is a Qt child of the window and is deleted with it, so no pointer to it is kept
    // here.
    if (auto* quickWindow = qobject_cast<QQuickWindow*>(window))
        new FramePacer(quickWindow, names::highlightContinueButton, kFramePeriod);
    window->setProperty(names::showMixer, factory_->showMixer);
    window->setProperty(names::showScore, factory_->showScore);
    LoadShow();
    window->setProperty(names::cornerLogoSource, factory_->imageBase);
    CreateAboutWindow();
    CreateMenu();
    // From here on a LoadShow also wires the window and restarts OSC by itself. The menu must
    // exist by now, because ConnectWindow ends in ConnectMenu, which uses menu_ without a null
    // check.
    ready_ = true;
    ConnectWindow();
    // The show load set the flag before the window was wired.
    LoadOscSettings_();
    SetUpOsc();
    SetAdminPermission(editingAllowed_);
    window->setProperty(names::oscEnable, factory_->oscEnable);
    ConnectCueSender();
    // Needs the player, so it comes after LoadShow, and comes before the notice, which is handed
    // userSettings_.
    ApplyUserSettings();
    ShowRehearsalNotice();
}

MusicalMainController::~MusicalMainController()
{
    // No report may reach this object from here on; a report in flight is waited for.
    eventObserver_.reset();
    // The player stops before ReleaseShow takes down the controllers built on it. It is empty when
    // a later LoadShow had released the old show and then failed to open the new one.
    if (player_ && !player_->IsStopped())
        player_->Stop();
    ReleaseShow();
}

// The observer holds `this` as a bare context pointer, which is why the destructor resets the
// observer before anything else. The callback is set before the first Register call, so no code is
// registered without a receiver.
void MusicalMainController::RegisterPlayerStatus()
{
    statusFrameTimer_.setSingleShot(true);
    connect(&statusFrameTimer_, &QTimer::timeout, this, &MusicalMainController::TakePlayerStatus_);
    mixerRebuildTimer_.setSingleShot(true);
    // With an interval of 0 the timer fires when control is back in the event loop. Starting it
    // again before that only restarts it, so three song changes handled in one go still rebuild
    // the mixer once.
    mixerRebuildTimer_.setInterval(0);
    connect(&mixerRebuildTimer_, &QTimer::timeout, this, &MusicalMainController::RebuildMixer_);
    eventObserver_ = std::make_unique<notify::EventObserver>();
    eventObserver_->SetCallbackFunc(&MusicalMainController::PlayerStatusCallback, this);
    eventObserver_->RegisterPageNum(player_status::PageNum);
    eventObserver_->RegisterPlayhead(player_status::Playhead);
    eventObserver_->RegisterPlaybackStarted(player_status::PlaybackStarted);
    eventObserver_->RegisterPlaybackStopped(player_status::PlaybackStopped);
    eventObserver_->RegisterPlaybackPaused(player_status::PlaybackPaused);
    eventObserver_->RegisterPlaybackFading(player_status::PlaybackFading);
    eventObserver_->RegisterKey(player_status::Key);
    eventObserver_->RegisterTempo(player_status::Tempo);
    eventObserver_->RegisterMeter(player_status::Meter);
    eventObserver_->RegisterTransposition(player_status::Transposition);
    eventObserver_->RegisterTempoScale(player_status::TempoScale);
    eventObserver_->RegisterVampOn(player_status::VampOn);
    eventObserver_->RegisterVampOff(player_status::VampOff);
    eventObserver_->RegisterBarBeat(player_status::BarBeat);
    eventObserver_->RegisterSongTitle(player_status::SongTitle);
    eventObserver_->RegisterSongLoaded(player_status::SongLoaded);
    eventObserver_->RegisterStatusFlowControl(player_status::StatusFlowControl);
    eventObserver_->RegisterMidiNotification(player_status::MidiNotification);
    eventObserver_->RegisterLearnedMIDICommand(player_status::LearnedMidiCommand);
    eventObserver_->RegisterMIDICommandCanceled(player_status::MidiCommandCanceled);
    eventObserver_->RegisterStatusVolume(player_status::StatusVolume);
    eventObserver_->RegisterMarker(player_status::Marker);
}

void MusicalMainController::LoadShow()
{
    SetVisible(true);

    // The constructor reads the OSC settings and the user settings from this folder after the
    // first load, so both steps depend on this line having run.
    settingsFolder_ = factory_->GetPlayerFolder();
    vesk::MakeDirectoryIfNeeded(settingsFolder_.toStdString());

    // The old show is let go before the new one is opened. If CreatePlayerInterface then throws,
    // the controller is left without a player and without editing controllers, not with the
    // previous show.
    ReleaseShow();
    oscSettings_.oscEnabled = factory_->oscEnable;
    // The cue sender and the player refer to each other. The sender is made first because the
    // player takes it at creation, and it gets the player afterwards through SetInterface. With no
    // sender made, the pointer passed on is empty and the later check skips that second step.
    CreateCueSender_();
    player_ = factory_->CreatePlayerInterface(showFolder_, cueSender_);
    showName_ = QString::fromStdString(player_->GetShowName());
    const QString customerName = QString::fromStdString(player_->GetCustomerName());
    showManager_ = std::make_shared<ShowManager>(player_);
    if (cueSender_)
        cueSender_->SetInterface(player_);
    CreateEditing();
    CreateOutputPaths_();

    GetQmlObject()->setProperty(names::title, factory_->displayName + QStringLiteral(" - ") + showName_ +
                                                  QStringLiteral(" - ") + customerName);
    // The editing controllers were just built with the flag as it stood before: false at start-up,
    // the previous show's value on a reload. This call sets it from the new change log and passes
    // it on to them.
    EnableEditing();
    // At start-up the constructor starts OSC once the settings file is read.
    if (ready_)
        SetUpOsc();
    LoadAlbumArt();
    LoadScoreView();
    ConnectWindow();
    // The banner shows the opened song before anything plays.
    player_->UpdateOnce();
}

// Takes the show down from the outside in: first the windows and the mixer, then the editing
// controllers, then the show manager, and the player last. Those controllers were built on the
// player or the show manager, so they must be gone before either is shut down. LoadShow runs this
// at start-up too, with nothing open yet, so each step has to accept an empty member.
void MusicalMainController::ReleaseShow()
{
    oscManager_.reset();
    midiManager_.reset();
    ReleaseChangelogManager_();
    audioManager_.reset();
    ReleaseOscServer_();
    mixer_.reset();
    outputPaths_.reset();
    scoreView_.reset();
    ReleaseEditing();
    // Shutdown is called outright and not left to the last reference, because GetPlayer and
    // GetShowManager hand out shared pointers that may still be held elsewhere.
    if (showManager_)
        showManager_->Shutdown();
    showManager_.reset();
    ReleaseCueSender_();
    player_.reset();
}

// Builds both editing controllers over one shared EditModel, so the timeline and the edit panel
// work on the same edits. The timeline comes first because the edit controller takes a reference
// to it. Their QML items are read from window properties; qvariant_cast gives null for a property
// that holds no object.
void MusicalMainController::CreateEditing()
{
    QObject* window = GetQmlObject();
    auto editModel = std::make_shared<EditModel>(showManager_, factory_->oscEnable);
    timeline_ = std::make_unique<TimelineController>(
        qvariant_cast<QObject*>(window->property(names::timelineControl)), GetEngine(), player_, showManager_,
        editModel, factory_->showAudioFadeRegion, editingAllowed_, factory_->oscEnable);
    editController_ =
        std::make_unique<EditController>(GetEngine(), showManager_, editModel, player_,
                                         qvariant_cast<QObject*>(window->property(names::editPanelControl)),
                                         *timeline_, editingAllowed_, factory_->oscEnable);
    const auto unique = Qt::UniqueConnection;
    connect(timeline_.get(), &TimelineController::EditSelectedSignal, this,
            &MusicalMainController::onVeskEditSelectedExternally, unique);
    connect(timeline_.get(), &TimelineController::EditDoubleClickedSignal, this,
            &MusicalMainController::onEditDoubleClicked, unique);
    connect(timeline_.get(), &TimelineController::EditDraggedSignal, this,
            &MusicalMainController::onVeskEditDragged, unique);
    connect(timeline_.get(), &QmlController::error, this, &MusicalMainController::onError);
    // A click on the timeline drops the held OSC cues, as the menu's seeks do in ConnectMenu.
    connect(timeline_.get(), &TimelineController::timelineClicked, this,
            &MusicalMainController::onClearOscQueue, unique);
    connect(editController_.get(), &EditController::EventItemChangedSignal, this,
            &MusicalMainController::onEventItemChanged);
    connect(editController_.get(), &QmlController::information, this, &MusicalMainController::onInformation);
    connect(editController_.get(), &QmlController::error, this, &MusicalMainController::onError);
    editController_->UpdateLogVersionText();
}

void MusicalMainController::ReleaseEditing()
{
    // The tool windows are closed while the edit controller and the timeline still exist.
    ReleaseEditTools_();
    // Cuts this controller's signals to the edit controller, such as SignalAttaccaUpdate, before
    // its destruction begins. The connections in the other direction are removed by Qt when their
    // sender is destroyed.
    if (editController_)
        disconnect(this, nullptr, editController_.get(), nullptr);
    // The edit controller was given a reference to *timeline_, so it has to be destroyed first;
    // the other order would leave it with a dangling reference.
    editController_.reset();
    timeline_.reset();
}

// Decides the gate from the change log alone, at each show load. A read-only log locks editing and
// says why, but the load goes on and the show can be played. At start-up this runs before the
// window is wired; the message can still be shown because dialogs_ is made in the initialiser
// list.
void MusicalMainController::EnableEditing()
{
    if (player_->GetChangeLogEditor()->ChangelogIsReadOnly()) {
        SetAdminPermission(false);
        onError("This show's data was made by a newer version of the application. You can still play the "
                "music, but editing needs an upgrade to the latest version.",
                "Upgrade to Edit");
        return;
    }
    SetAdminPermission(true);
}

// Passes the gate to the timeline, then the edit controller, then the window. The flag is stored
// first, so IsEditingAllowed gives the new value even when a later step throws; the steps after
// the failing one, the window's AdminPermissionSet among them, are then skipped. Both controllers
// may be absent, so each is checked.
void MusicalMainController::SetAdminPermission(bool admin)
{
    try {
        editingAllowed_ = admin;
        if (timeline_)
            timeline_->SetEditingEnabled(admin);
        if (editController_) {
            // This is the edit controller's own signal, emitted for it here; its listeners are
            // separate from those of this controller's signal of the same name below.
            emit editController_->AdminPermissionSet(admin);
            if (timeline_)
                timeline_->ClearItems();
            // Nothing changed in the change log: the views are rebuilt, the flags stay.
            editController_->RefreshAllViews();
        }
        emit AdminPermissionSet(admin);
    } catch (const std::exception& e) {
        onError(e.what(), "Edit Failed");
    }
}

// A failure is only logged, where SetAdminPermission would show a dialog. The marker list is
// cleared after the region is selected, so it keeps its selection when selecting throws.
void MusicalMainController::onEventItemChanged(EventInfoItem item)
{
    try {
        if (timeline_)
            timeline_->SelectEventItem(item);
        if (editController_)
            editController_->ClearMarkerListSelection();
    } catch (const std::exception& e) {
        qWarning() << "The event's region could not be selected:" << e.what();
    }
}

bool MusicalMainController::IsEditingAllowed() const
{
    return editingAllowed_;
}

bool MusicalMainController::NeedsSave() const
{
    return editController_ && editController_->GetEditModel()->NeedsSave();
}

// A copy that the caller keeps stays valid over a reload, but it then refers to the old show's
// player, which has been shut down. Code that wants the open show asks again.
std::shared_ptr<Interface> MusicalMainController::GetPlayer() const
{
    return player_;
}

std::shared_ptr<ShowManager> MusicalMainController::GetShowManager() const
{
    return showManager_;
}

// Ownership stays here, and the next LoadShow destroys the object. A caller must not keep the
// pointer over a reload; the same holds for GetTimelineController.
EditController* MusicalMainController::GetEditController() const
{
    return editController_.get();
}

TimelineController* MusicalMainController::GetTimelineController() const
{
    return timeline_.get();
}

void MusicalMainController::LoadAlbumArt()
{
    if (!factory_->showAlbumArtImage)
        return;
    QObject* window = GetQmlObject();
    const QFileInfo albumArt(QDir(showFolder_).filePath(albumArtFileName));
    if (albumArt.exists()) {
        try {
            // The image is read by the view, which would wait for ever on a pipe.
            RequireRegularFile(albumArt.absoluteFilePath().toStdString());
            window->setProperty(names::albumArtImageUrl, QUrl::fromLocalFile(albumArt.absoluteFilePath()));
            return;
        } catch (const FileReadError& e) {
            std::cerr << "The album art is not shown. " << e.what() << std::endl;
        }
    } else {
        qDebug() << "Artwork file not found at:" << albumArt.filePath();
    }
    // Reached both when the file is missing and when it was refused, since the catch above falls
    // through to here. The empty URL also removes the picture of a show opened earlier.
    window->setProperty(names::albumArtImageUrl, QUrl());
    window->setProperty(names::showAlbumArtImage, false);
}

// The acknowledgements path begins with ":/", so it is read from Qt's resource system and not from
// the disk. The product's folder name selects the module: "abc" gives a path through
// "abc2_ui/resources/text".
void MusicalMainController::CreateAboutWindow()
{
    auto* aboutItem = qvariant_cast<QObject*>(GetQmlObject()->property(names::aboutWindow));
    const QString acknowledgementsPath = QStringLiteral(":/qt/qml/com/veskworks/") + factory_->folderName +
                                         QStringLiteral("2_ui/resources/text/acknowledgements.txt");
    aboutWindow_ = std::make_unique<AboutWindowController>(aboutItem, GetEngine(),
                                                           factory_->GetVersionString(), factory_->logo,
                                                           acknowledgementsPath, factory_->GetBuildLabel());
}

// Runs once, from the constructor, so the menu outlives a show reload while the editing
// controllers do not. That is why its connections are made apart from it, in ConnectMenu, which
// runs again after each reload.
void MusicalMainController::CreateMenu()
{
    auto* menuItem = qvariant_cast<QObject*>(GetQmlObject()->property(names::menu));
    menu_ = std::make_unique<ResponsiveMenuController>(factory_->showAudioManager, factory_->displayName,
                                                       menuItem, GetEngine(), factory_->oscEnable);
    menu_->SetSupportUrl(factory_->supportUrl);
    connect(menu_.get(), &QmlController::error, this, &MusicalMainController::onError);
}

void MusicalMainController::LoadScoreView()
{
    auto* scoreItem = qvariant_cast<QObject*>(GetQmlObject()->property(names::scoreControl));
    scoreView_ = std::make_unique<ScoreViewController>(scoreItem, player_, GetEngine());
    scoreView_->LoadScore();
}

// Makes the settings object in three cases: no file yet, a file that is refused, and a readable
// one. Only the last is loaded and applied to the player. A std::exception ends in a dialog, so
// start-up goes on.
void MusicalMainController::ApplyUserSettings()
{
    try {
        QString settingsPath = QDir(settingsFolder_).filePath(AppSettings::fileName);
        const bool stored = QFileInfo::exists(settingsPath);
        if (stored) {
            try {
                RequireRegularFile(settingsPath.toStdString(), kMaxSettingsFileSize);
            } catch (const FileReadError& e) {
                // QSettings would wait for ever on a pipe and read a file of any size, also when
                // it saves: the defaults are kept in memory only.
                std::cerr << e.what() << "; the default settings are used and not saved" << std::endl;
                settingsPath.clear();
            }
        }
        userSettings_ =
            std::make_shared<AppSettings>(std::make_unique<QSettings>(settingsPath, QSettings::IniFormat));
        // `stored` stays true for a refused file, so the emptied path has to be tested as well. In
        // both cases the player keeps the device and volume it was created with, while
        // userSettings_ exists for later users.
        if (!stored || settingsPath.isEmpty())
            return;
        userSettings_->Load();
        // Load has to come first, as the values are read from the settings object. The calls
        // depend on each other only through exceptions: if setting the device throws, the saved
        // volume and the MIDI input are not applied either.
        player_->SetOutputDeviceUid(userSettings_->GetDefaultOutputDeviceString().toStdString().c_str());
        player_->SetVolume(userSettings_->GetDefaultVolume(), vesk_audio::VolumeType(1));
        ConnectSavedMidiSource_();
    } catch (const std::exception& e) {
        onError(e.what(), "Error Setting Audio");
    }
}

// Does not go through ShowDialog, because this dialog takes the user settings and further
// arguments. Unlike there, an exception is not caught here and would pass out of the constructor.
void MusicalMainController::ShowRehearsalNotice()
{
    if (!factory_->showRehearsalNotice)
        return;
    dialogs_->Show(std::make_unique<DialogController>(
        "This program is meant for rehearsals only. Edits made in it carry over to Orvelo, the "
        "performance program.",
        "Welcome to " + factory_->displayName.toStdString(), informationDialogType, GetQmlObject(),
        GetEngine(), userSettings_, true, "ShowRehearsalNotice"));
}

// Many catch blocks report through here by way of onError, so a std::exception from making the
// dialog must not escape. It goes to the log with the title of the message that could not be
// shown.
void MusicalMainController::ShowDialog(const std::string& message, const std::string& title, int type)
{
    try {
        dialogs_->Show(std::make_unique<DialogController>(message, title, type, GetQmlObject(), GetEngine()));
    } catch (const std::exception& e) {
        qWarning() << "Unable to show the message" << QString::fromStdString(title) << ":" << e.what();
    }
}

void MusicalMainController::onError(const std::string& message, const std::string& title)
{
    ShowDialog(message, title, errorDialogType);
}

void MusicalMainController::onInformation(const std::string& message, const std::string& title)
{
    ShowDialog(message, title, informationDialogType);
}

// A false answer means that a request is still waiting; nothing is emitted then, and the gate
// remembers that a close was asked for.
void MusicalMainController::WindowClosing_()
{
    if (requestGate_.AskToClose())
        emit Closing();
}

void MusicalMainController::RunWindowRequest_(const std::function<void()>& request)
{
    // The second function is for a close asked for while the request ran: WindowClosing_ emitted
    // nothing at that time, so the gate emits Closing from here when the request is over.
    requestGate_.Run(request, [this] { emit Closing(); });
}

// Runs at the end of start-up and again after each reload. This controller, the window and the
// menu are the same objects each time, so without UniqueConnection a second load would make one
// click on Play call Play_ twice. The edit controller is new after a reload, and its connections
// are really made again.
void MusicalMainController::ConnectWindow()
{
    if (!ready_)
        return;
    QObject* window = GetQmlObject();
    const auto unique = Qt::UniqueConnection;
    // The window's signals are declared in QML, so there is no C++ member to name and they are
    // connected by signature text. The compiler cannot check these: a changed parameter in the
    // table or in the QML shows only at run time.
    for (const SignatureConnection& request : windowRequests)
        ConnectBySignature(window, request.signal, this, request.method, unique);
    for (const SignatureConnection& update : windowUpdates)
        ConnectBySignature(this, update.signal, window, update.method, unique);
    // The controller listens to its own signal here, so emitting FadeComplete also runs
    // FadeComplete_.
    connect(this, SIGNAL(FadeComplete(bool)), this, SLOT(FadeComplete_(bool)), unique);
    if (editController_) {
        connect(this, &MusicalMainController::SignalAttaccaUpdate, editController_.get(),
                &EditController::TriggerAttaccaUpdate, unique);
    }
    ConnectEditTools_();
    ConnectSaveShare_();
    ConnectChangelogManager_();
    ConnectOutputPaths_();
    ConnectMenu();
}

void MusicalMainController::ConnectMenu()
{
    const auto unique = Qt::UniqueConnection;
    ResponsiveMenuController* menu = menu_.get();
    connect(menu, &ResponsiveMenuController::StopRequested, this, &MusicalMainController::Stop_, unique);
    // PauseToggle_ has a default argument, which connect by member pointer does not fill in; it
    // would not fit a signal without arguments. The slot without parameters stands in between.
    connect(menu, &ResponsiveMenuController::PlayPauseRequested, this,
            &MusicalMainController::PauseToggleSlot_, unique);
    connect(menu, &ResponsiveMenuController::ContinuePlayRequested, this,
            &MusicalMainController::ContinuePlay_, unique);
    // The seek slots have to be connected before the loop below adds onClearOscQueue to the same
    // signals, because Qt calls the slots of a signal in the order they were connected. On a
    // reload the unique connections are already there, and the order stays as it was.
    connect(menu, &ResponsiveMenuController::JumpToBarStartRequested, this,
            &MusicalMainController::JumpToBarStartRequested, unique);
    connect(menu, &ResponsiveMenuController::SeekNextMarkerRequested, this,
            &MusicalMainController::SeekNextMarkerRequested_, unique);
    connect(menu, &ResponsiveMenuController::SeekPrevMarkerRequested, this,
            &MusicalMainController::SeekPrevMarkerRequested_, unique);
    connect(menu, &ResponsiveMenuController::SeekNextBarRequested, this,
            &MusicalMainController::SeekNextBarRequested_, unique);
    connect(menu, &ResponsiveMenuController::SeekPrevBarRequested, this,
            &MusicalMainController::SeekPrevBarRequested_, unique);
    connect(menu, &ResponsiveMenuController::ZoomInRequested, this, &MusicalMainController::ZoomInRequested_,
            unique);
    connect(menu, &ResponsiveMenuController::ZoomOutRequested, this,
            &MusicalMainController::ZoomOutRequested_, unique);
    // The held OSC cues belong to where playback was: the menu's seeks drop them after they act.
    for (auto seek :
         {&ResponsiveMenuController::JumpToBarStartRequested,
          &ResponsiveMenuController::SeekNextMarkerRequested,
          &ResponsiveMenuController::SeekPrevMarkerRequested, &ResponsiveMenuController::SeekNextBarRequested,
          &ResponsiveMenuController::SeekPrevBarRequested})
        connect(menu, seek, this, &MusicalMainController::onClearOscQueue, unique);
    // Without OSC in the product, oscManagerClicked is left without a slot here.
    if (factory_->oscEnable)
        connect(menu, &ResponsiveMenuController::oscManagerClicked, this,
                &MusicalMainController::ShowOscManager_, unique);
    connect(menu, &ResponsiveMenuController::midiCommandsClicked, this,
            &MusicalMainController::ShowMidiManager_, unique);
    connect(menu, &ResponsiveMenuController::audioManagerClicked, this,
            &MusicalMainController::ShowAudioManager_, unique);
    connect(menu, &ResponsiveMenuController::saveRequested, this, &MusicalMainController::onSaveButton,
            unique);
    connect(menu, &ResponsiveMenuController::shareRequested, this,
            &MusicalMainController::onSaveAndUploadButton, unique);
    connect(menu, &ResponsiveMenuController::getLatestChangelogClicked, this,
            &MusicalMainController::GetLatestLogClicked_, unique);
    connect(menu, &ResponsiveMenuController::selectAllRequested, this,
            &MusicalMainController::onSelectAllRequested_, unique);
    // Undo, redo and delete go straight from the menu to the edit controller, with no slot of this
    // class between them, and the undo state comes back the same way. Qt removed the old
    // controller's connections when a reload destroyed it, so without this block the menu's undo
    // would reach nothing in the new show.
    if (editController_) {
        EditController* edits = editController_.get();
        connect(edits, &EditController::UpdateUndoRedoState, menu,
                &ResponsiveMenuController::UpdateUndoRedoState, unique);
        connect(menu, &ResponsiveMenuController::UndoRequested, edits, &EditController::UndoRequested,
                unique);
        connect(menu, &ResponsiveMenuController::RedoRequested, edits, &EditController::RedoRequested,
                unique);
        connect(menu, &ResponsiveMenuController::DeleteRequested, edits, &EditController::DeleteRequested,
                unique);
    }
}

} // namespace vesk::qt
