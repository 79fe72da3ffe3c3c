/*
 * Opens a show folder and ties its data to the player, the GUI updater and the MIDI input. The
 * constructor finds the files, reads the newest change log and registers the MIDI command
 * handlers, which do nothing until subscriptionsEnabled_ is set. Initialize then loads the show
 * data, makes the show the active one, repairs the data and builds the editor, each step relying
 * on those before it. Shutdown stops everything in order and joins the GUI threads, while
 * PrepareForExit only signals and waits briefly.
 */
#include "interface.h"

#include <iostream>
#include <stdexcept>

#include "gui_update.h"
#include "kit/errors.h"
#include "kit/path.h"
#include "kit/sleep.h"
#include "kit/thread_names.h"
#include "newest_change_log.h"
#include "player.h"
#include "show_activation.h"
#include "show_folder_files.h"
#include "show_navigation.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/change_log_repair.h"
#include "vesk_core/directories.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"

Interface::Interface(const std::string& showFolder, const std::string& settingsFolder)
    : midiCommands_(midiMessageDispatcher_, kit::path::Join(settingsFolder, "midiCommandSettings"))
    , midiTimeCodeController_(kit::path::Join(settingsFolder, "midiTimeCodeSettings"))
    , showFolder_(showFolder)
    , settingsFolder_(settingsFolder)
{
    kit::threadNames.SetNameOfCurrentThread("Parent");

    ShowFolderFiles files = FindShowFolderFiles(showFolder);
    showDataFilename_ = std::move(files.showDataFilename);
    scoreFilename_ = std::move(files.scoreFilename);
    versionMap_ = std::move(files.changeLogs);
    if (showDataFilename_.empty())
        throw NoShowData("Cannot locate showdata file");
    if (versionMap_.empty())
        throw NoChangeLog("Cannot locate change log file.");
    // The map is ordered by version, so its last entry is the newest; the test above guarantees
    // there is one.
    changeLogFilename_ = versionMap_.rbegin()->second;
    loadedChangeLog_ = LoadNewestChangeLog(showFolder, versionMap_);

    // Registered after the checks that throw, because the destructor does not run for a failed
    // constructor and the handlers would keep a dangling this.
    Subscribe_(notify::names::midiCommandPlay, &Interface::Play);
    // Pause takes a flag and so does not fit the handler signature; this command goes through a
    // method without parameters.
    Subscribe_(notify::names::midiCommandPause, &Interface::PauseForMidiCommand_);
    Subscribe_(notify::names::midiCommandStop, &Interface::Stop);
    Subscribe_(notify::names::midiCommandNextSong, &Interface::NextSong);
    Subscribe_(notify::names::midiCommandPreviousSong, &Interface::PrevSong);
    Subscribe_(notify::names::midiCommandNextMarker, &Interface::SeekRight);
    Subscribe_(notify::names::midiCommandPreviousMarker, &Interface::SeekLeft);
    Subscribe_(notify::names::midiCommandContinue, &Interface::Continue);
}

Interface::~Interface()
{
    RemoveSubscriptions();
}

void Interface::Shutdown()
{
    Player& player = GetPlayer();
    player.HaltPlayback();
    // Joined before the player shuts down, since the updater's threads read the player's position.
    GetGuiUpdate().Quit();
    player.Shutdown();
    midiMessageDispatcher_.Disconnect();
    midiTimeCodeController_.Shutdown();
    RemoveSubscriptions();
    // Set last, so it stays false if an earlier step throws.
    shutDown_ = true;
}

void Interface::PrepareForExit()
{
    notify::GuiDispatcherPrepareForExit();
    GetGuiUpdate().PrepareForExit();
    GetPlayer().PrepareForExit();
    midiMessageDispatcher_.Disconnect();
    midiTimeCodeController_.PrepareForExit();
    // Nothing is joined here; the pause gives the threads 100 ms to notice the request, with no
    // guarantee that they have ended.
    kit::Sleep(100);
}

std::unique_ptr<std::istream> Interface::GetScoreTar()
{
    throw kit::NotImplementedError("The base class Interface does not load the score file.");
}

void Interface::SetOutputDeviceUid(const char* uid)
{
    GetPlayer().SetOutputDeviceUid(uid);
}

std::string Interface::GetOutputDeviceUid()
{
    return GetPlayer().GetOutputDeviceUid();
}

bool Interface::SetVolume(double level)
{
    // Goes through the virtual two-argument overload, so a derived class overriding that one
    // receives this call too.
    return SetVolume(level, vesk_audio::kUserVolume);
}

bool Interface::SetVolume(double level, vesk_audio::VolumeType type)
{
    return GetPlayer().SetVolume(level, type);
}

double Interface::GetVolume()
{
    return GetVolume(vesk_audio::kUserVolume);
}

double Interface::GetVolume(vesk_audio::VolumeType type)
{
    return GetPlayer().GetVolume(type);
}

void Interface::SetOscControlDefaultPort(uint16_t)
{
    throw MethodNotImplemented("Method SetOscControlDefaultPort Not Implemented.");
}

void Interface::DoOscProcessing(bool)
{
    throw MethodNotImplemented("Method DoOscProcessing Not Implemented.");
}

// Reads the process-wide folder, not showFolder_; it becomes this show's in Initialize.
std::string Interface::GetShowDirectory() const
{
    return directories.GetShowDirectory();
}

std::string Interface::GetShowDataFilename() const
{
    return showDataFilename_;
}

std::string Interface::GetScoreFilename() const
{
    return scoreFilename_;
}

std::string Interface::GetSettingsFilename() const
{
    return kit::path::Join(directories.GetShowDirectory(), "settings.json");
}

CL::Editor* Interface::GetChangeLogEditor()
{
    return editor_.get();
}

void Interface::LoadChangeLogEditor()
{
    // Needs showData_ to be loaded. The new editor is complete before the swap, so a failing
    // construction leaves the old one in place.
    auto editor = std::make_unique<CL::Editor>(*showData_);
    editor_.swap(editor);
}

void Interface::LoadShowData()
{
    auto showData = std::make_unique<vesk_midi::ShowData>(kit::path::Join(showFolder_, showDataFilename_));
    showData_.swap(showData);
}

void Interface::Initialize()
{
    try {
        LoadShowData();
    } catch (const std::runtime_error& e) {
        throw UnreadableShowData(kit::path::Join(showFolder_, showDataFilename_), e.what());
    }
    // Moves the log out and leaves loadedChangeLog_ null, one reason Initialize can run only once.
    activation_ = std::make_unique<ShowActivation>(showFolder_, settingsFolder_, std::move(loadedChangeLog_));
    // Reads the active change log, so it has to follow the activation.
    WarnOfSongsMissingFromShowData_();
    // Repairs the show data before the editor is built on it.
    invertedLoopEventCount_ = CL::FixInvertedPairedEvents(*showData_, invertedLoopEventDescription_);
    LoadChangeLogEditor();
    LoadPageNumbers();
}

// Must not be called before LoadShowData has succeeded, as showData_ is null until then.
vesk_midi::ShowData& Interface::GetShowData()
{
    return *showData_;
}

MidiMessageDispatcher& Interface::GetMidiMessageDispatcher()
{
    return midiMessageDispatcher_;
}

MidiTimeCodeController& Interface::GetMidiTimeCodeController()
{
    return midiTimeCodeController_;
}

void Interface::EnableSubscriptions()
{
    // Makes the activation permanent before commands are let through.
    if (activation_)
        activation_->Keep();
    subscriptionsEnabled_ = true;
}

void Interface::RemoveSubscriptions()
{
    // Cleared first, so a command arriving before the removal is complete does nothing.
    subscriptionsEnabled_ = false;
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

bool Interface::HasShutDown() const
{
    return shutDown_;
}

void Interface::WarnOfSongsMissingFromShowData_()
{
    ActiveChangeLogShared log;
    const std::vector<std::string> missing = vesk_ext::songs_missing_from_show_data(log.Get(), *showData_);
    if (missing.empty())
        return;
    std::string numbers;
    for (const std::string& song : missing)
        numbers += (numbers.empty() ? "" : ", ") + song;
    std::cerr << "Warning: the change log names songs the show data lacks (" << numbers
              << "); they are left out of the song order." << std::endl;
}

std::string Interface::CurrentSong_()
{
    return GetPlayer().GetActiveSongNumberRef().Get();
}

void Interface::Subscribe_(const std::string& name, void (Interface::*action)())
{
    // The flag is tested at each notification, not at registration, so one registration serves
    // before and after enabling.
    notify::callbackDispatcher.AddCallback(this, name, [this, action](void*) {
        if (subscriptionsEnabled_)
            (this->*action)();
    });
}
