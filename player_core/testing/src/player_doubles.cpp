/*
 * Stands in for the real player and interface in tests: playback calls append a line to a call
 * log, and some of them also change the player state or the active song. The player hands its log
 * to its show control, so entries from both end up in one ordered record. The interface builds the
 * show data first, then the player on top of it, then the GUI updater on top of the player, and
 * tears down its subscriptions and its updater when it goes.
 */
#include "player_core_testing/player_doubles.h"

#include <stdexcept>

#include "gui_update.h"
#include "vesk_core/gui_dispatcher.h"

namespace vesk::fixtures {

TestShowControl::TestShowControl(ActiveSongNumber& number, vesk_midi::ShowData& show,
                                 const UserControls& controls, CallLog& log)
    : ShowControl(number, show)
    , howToPlay_(controls)
    , log_(log)
{
}

bool TestShowControl::Seek(unsigned tick)
{
    // The prefix keeps this apart from the player's own entry: tick 480 gives "Flow.Seek 480" here
    // and "Seek 480" from TestPlayer::Seek.
    log_.Add("Flow.Seek " + std::to_string(tick));
    return false;
}

HowToPlay& TestShowControl::GetHowToPlay()
{
    return howToPlay_;
}

TestPlayer::TestPlayer(const std::string& showFolder, vesk_midi::ShowData& show, bool enableSubscriptions)
    : Player(showFolder)
    , showControl_(std::make_unique<TestShowControl>(GetActiveSongNumberRef(), show, GetUserControls(), log_))
{
    if (enableSubscriptions)
        EnableSubscriptions();
}

TestPlayer::~TestPlayer()
{
    // Members are destroyed after this body, so the subscriptions end while showControl_ and log_
    // still exist.
    RemoveSubscriptions();
}

bool TestPlayer::SetVolume(double level, vesk_audio::VolumeType type)
{
    // std::to_string writes a double with six decimals and the type as its number, so a level of
    // 0.5 with type 1 reads "SetVolume 0.500000 1".
    log_.Add("SetVolume " + std::to_string(level) + " " + std::to_string(type));
    return true;
}

void TestPlayer::NewChangeLogLoaded()
{
    log_.Add("NewChangeLogLoaded");
}

void TestPlayer::Play()
{
    log_.Add("Play");
    SetPlayerState(PlayerState::Playing);
}

double TestPlayer::GetElapsedTime()
{
    return 0.0;
}

ShowControl& TestPlayer::GetShowControl()
{
    return *showControl_;
}

bool TestPlayer::StopIfPlaying()
{
    // Logged before the check, so a call that finds nothing playing is recorded too.
    log_.Add("StopIfPlaying");
    if (!IsPlaying())
        return false;
    SetPlayerState(PlayerState::Stopped);
    return true;
}

void TestPlayer::LoadSong(std::string song)
{
    log_.Add("LoadSong " + song);
    // The show control was built over this same number, so it has to be set before LoadSong and
    // FullReset run.
    SetActiveSongNumber(song);
    showControl_->LoadSong();
    showControl_->FullReset();
}

bool TestPlayer::NextSong()
{
    log_.Add("NextSong");
    return noNextSong_;
}

void TestPlayer::Pause(bool flag)
{
    log_.Add(std::string("Pause ") + (flag ? "true" : "false"));
    SetPlayerState(PlayerState::Paused);
}

void TestPlayer::PrevSong()
{
    log_.Add("PrevSong");
}

void TestPlayer::Seek(unsigned tick)
{
    log_.Add("Seek " + std::to_string(tick));
}

void TestPlayer::SeekLeft()
{
    log_.Add("SeekLeft");
}

void TestPlayer::SeekRight()
{
    log_.Add("SeekRight");
}

void TestPlayer::PrepareForExit()
{
    log_.Add("PrepareForExit");
}

void TestPlayer::Shutdown()
{
    log_.Add("Shutdown");
}

void TestPlayer::HaltPlayback()
{
    log_.Add("HaltPlayback");
}

void TestPlayer::StopPlayback()
{
    log_.Add("StopPlayback");
    SetPlayerState(PlayerState::Stopped);
}

void TestPlayer::FlowControlExit()
{
    log_.Add("FlowControlExit");
}

void TestPlayer::JumpToTickIndex(unsigned tick)
{
    log_.Add("JumpToTickIndex " + std::to_string(tick));
}

TestInterface::TestInterface(const std::string& showFolder, const std::string& settingsFolder)
    : Interface(showFolder, settingsFolder)
{
    Initialize();
    player_ = std::make_unique<TestPlayer>(showFolder, GetShowData());
    auto guiUpdate = std::make_unique<gui::GuiUpdate>(*player_, [](unsigned*) { return false; });
    // Ownership moves away on the next line; the plain pointer stays for the start call below and
    // for the identity check in the destructor.
    guiUpdate_ = guiUpdate.get();
    SetGuiUpdate(std::move(guiUpdate));
    guiUpdate_->StartUpdateGenerator();
    // front() needs a show with at least one song.
    player_->LoadSong(GetShowData().GetSongs().front().GetSongNumber());
    // Drops the entries made by loading the first song, so a test begins with an empty log.
    player_->Log().Clear();
    EnableSubscriptions();
}

TestInterface::~TestInterface()
{
    RemoveSubscriptions();
    try {
        // Takes down the updater only if it is still the one installed here; one that has since
        // replaced it is left alone.
        if (&GetGuiUpdate() == guiUpdate_)
            SetGuiUpdate(nullptr);
    } catch (const std::logic_error&) {
        // another façade replaced and removed it
    }
}

Interface::SongNames TestInterface::GetSongNamesBySongNumber()
{
    SongNames names;
    // If a number occurs twice, the name of the later song stays.
    for (const vesk_midi::SongData& song : GetShowData().GetSongs())
        names[song.GetSongNumber()] = song.GetSongName();
    return names;
}

unsigned TestInterface::GetCurrentStartTickIndex()
{
    return GetShowData().GetSongData(player_->GetActiveSongNumberRef().Get()).GetSongStartTickIndex();
}

Player& TestInterface::GetPlayer()
{
    return *player_;
}

} // namespace vesk::fixtures
