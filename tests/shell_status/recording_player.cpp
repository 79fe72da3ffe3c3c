/*
 * Stands in for a real player: transport calls are written to a log, and some also set the player
 * state at once. Fades only store their completion, which a test takes out and runs when it likes.
 * RecordingInterface ties this player to real show data and a GUI updater, and loads the first
 * song so that an active song number exists from the start.
 */
#include "recording_player.h"

#include <sstream>
#include <stdexcept>
#include <utility>

#include "gui_update.h"

namespace vesk::shell_test {

RecordingShowControl::RecordingShowControl(ActiveSongNumber& number, vesk_midi::ShowData& show,
                                           const UserControls& controls)
    : ShowControl(number, show)
    , howToPlay_(controls)
{
}

HowToPlay& RecordingShowControl::GetHowToPlay()
{
    return howToPlay_;
}

// The show control shares the base player's active song number by reference, so a change made
// through the player is seen by both.
RecordingPlayer::RecordingPlayer(const std::string& showFolder, vesk_midi::ShowData& show)
    : Player(showFolder)
    , showControl_(std::make_unique<RecordingShowControl>(GetActiveSongNumberRef(), show, GetUserControls()))
{
}

RecordingPlayer::~RecordingPlayer() = default;

std::vector<std::function<void()>> RecordingPlayer::TakeFadeCompletions()
{
    // Fades are added under the same mutex, so taking the list and emptying it is one step, and no
    // completion is handed out twice.
    std::lock_guard<std::mutex> lock(fadesMutex_);
    return std::exchange(fadeCompletions_, {});
}

void RecordingPlayer::Play()
{
    record_.Add("Play");
    SetPlayerState(PlayerState::Playing);
}

// Leaves no entry in the log, unlike StopPlayback, which records "Stop" even when nothing is
// playing.
bool RecordingPlayer::StopIfPlaying()
{
    if (!IsPlaying())
        return false;
    SetPlayerState(PlayerState::Stopped);
    return true;
}

void RecordingPlayer::LoadSong(std::string song)
{
    // The number is set first because the show control loads whichever song the shared number
    // names.
    SetActiveSongNumber(song);
    showControl_->LoadSong();
}

// Records the request but stays on the current song, and returns false.
bool RecordingPlayer::NextSong()
{
    record_.Add("NextSong");
    return false;
}

void RecordingPlayer::Pause(bool flag)
{
    record_.Add(flag ? "Pause true" : "Pause false");
    SetPlayerState(PlayerState::Paused);
}

// The state is left alone, so the test chooses how the fade ended. A fade of 1.0 seconds is logged
// as "Fade 1", since the stream drops trailing zeros.
void RecordingPlayer::Fade(std::function<void()> done, float seconds)
{
    std::ostringstream call;
    call << "Fade " << seconds;
    record_.Add(call.str());
    std::lock_guard<std::mutex> lock(fadesMutex_);
    fadeCompletions_.push_back(std::move(done));
}

void RecordingPlayer::FadeTo(std::function<void()> done, float seconds, float level)
{
    std::ostringstream call;
    call << "FadeTo " << seconds << " " << level;
    record_.Add(call.str());
    std::lock_guard<std::mutex> lock(fadesMutex_);
    fadeCompletions_.push_back(std::move(done));
}

// Stored completions are kept, so a test can still run one after its fade was cancelled.
void RecordingPlayer::CancelFade(bool)
{
    record_.Add("CancelFade");
}

void RecordingPlayer::PrevSong()
{
    record_.Add("PrevSong");
}

void RecordingPlayer::Seek(unsigned tick)
{
    record_.Add("Seek " + std::to_string(tick));
}

void RecordingPlayer::SeekLeft()
{
    record_.Add("SeekLeft");
}

void RecordingPlayer::SeekRight()
{
    record_.Add("SeekRight");
}

void RecordingPlayer::SeekToPreviousMeasure()
{
    record_.Add("SeekToPreviousMeasure");
}

void RecordingPlayer::SeekToNextMeasure()
{
    record_.Add("SeekToNextMeasure");
}

void RecordingPlayer::Shutdown()
{
    record_.Add("Shutdown");
}

void RecordingPlayer::StopPlayback()
{
    record_.Add("Stop");
    SetPlayerState(PlayerState::Stopped);
}

void RecordingPlayer::FlowControlExit()
{
    record_.Add("FlowControlExit");
}

void RecordingPlayer::Continue()
{
    record_.Add("Continue");
}

RecordingInterface::RecordingInterface(const std::string& showFolder, const std::string& settingsFolder)
    : Interface(showFolder, settingsFolder)
{
    // Initialisation precedes the player, which is built over the show data.
    Initialize();
    player_ = std::make_unique<RecordingPlayer>(showFolder, GetShowData());
    auto guiUpdate = std::make_unique<gui::GuiUpdate>(*player_, [](unsigned*) { return false; });
    guiUpdate->StartUpdateGenerator();
    SetGuiUpdate(std::move(guiUpdate));
    // The show needs at least one song, as front() on an empty list is undefined.
    player_->LoadSong(GetShowData().GetSongs().front().GetSongNumber());
}

RecordingInterface::~RecordingInterface()
{
    // The updater was built over *player_, so it is removed here, before the members are
    // destroyed.
    SetGuiUpdate(nullptr);
}

Interface::SongNames RecordingInterface::GetSongNamesBySongNumber()
{
    SongNames names;
    // Should two songs share a number, the later name replaces the earlier one.
    for (const vesk_midi::SongData& song : GetShowData().GetSongs())
        names[song.GetSongNumber()] = song.GetSongName();
    return names;
}

unsigned RecordingInterface::GetCurrentStartTickIndex()
{
    // Follows the active song, so the result changes after LoadSong names another one.
    return GetShowData().GetSongData(player_->GetActiveSongNumberRef().Get()).GetSongStartTickIndex();
}

} // namespace vesk::shell_test
