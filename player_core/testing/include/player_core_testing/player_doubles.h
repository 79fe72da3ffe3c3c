#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "interface.h"
#include "platform_testing/call_log.h"
#include "player.h"
#include "show_control.h"
#include "vesk_midi/how_to_play.h"

namespace gui {
class GuiUpdate;
}

namespace vesk::fixtures {

// Flow control whose seek only records its target.
class TestShowControl : public ShowControl {
public:
    TestShowControl(ActiveSongNumber& number, vesk_midi::ShowData& show, const UserControls& controls,
                    CallLog& log);

    bool Seek(unsigned tick) override;

protected:
    HowToPlay& GetHowToPlay() override;

private:
    HowToPlay howToPlay_;
    CallLog& log_;
};

// A player driven by the test, not by a clock: each operation records itself and sets the state
// the way a real player would.
class TestPlayer : public Player {
public:
    TestPlayer(const std::string& showFolder, vesk_midi::ShowData& show, bool enableSubscriptions = true);
    ~TestPlayer() override;

    CallLog& Log() { return log_; }
    TestShowControl& Flow() { return *showControl_; }
    // What NextSong answers (true: there is no next song).
    void SetNoNextSong(bool none) { noNextSong_ = none; }
    using Player::SetActiveSongNumber;

    bool SetVolume(double level, vesk_audio::VolumeType type) override;
    using Player::SetVolume;

    void NewChangeLogLoaded() override;
    void Play() override;
    double GetElapsedTime() override;
    ShowControl& GetShowControl() override;
    bool StopIfPlaying() override;
    void LoadSong(std::string song) override;
    bool NextSong() override;
    void Pause(bool flag) override;
    void PrevSong() override;
    void Seek(unsigned tick) override;
    void SeekLeft() override;
    void SeekRight() override;
    void PrepareForExit() override;
    void Shutdown() override;
    void HaltPlayback() override;
    void StopPlayback() override;
    void FlowControlExit() override;
    void JumpToTickIndex(unsigned tick) override;

private:
    CallLog log_;
    std::unique_ptr<TestShowControl> showControl_;
    std::atomic<bool> noNextSong_{false};
};

// The product side of the façade over a show folder: initialises, builds a TestPlayer, installs
// a GUI updater without a playback position and loads the first song. Its destructor removes
// that updater while it is still the installed one.
class TestInterface : public Interface {
public:
    TestInterface(const std::string& showFolder, const std::string& settingsFolder);
    ~TestInterface() override;

    TestPlayer& PlayerDouble() { return *player_; }
    using Interface::GetHasConductBeat;
    using Interface::GetShowData;
    using Interface::SetVersionTarget;

    SongNames GetSongNamesBySongNumber() override;
    unsigned GetCurrentStartTickIndex() override;

protected:
    Player& GetPlayer() override;

private:
    std::unique_ptr<TestPlayer> player_;
    gui::GuiUpdate* guiUpdate_ = nullptr;
};

} // namespace vesk::fixtures
