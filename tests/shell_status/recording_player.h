#pragma once

// A player interface for window tests: the real façade over a fixture show folder, whose player
// records each transport call instead of playing, takes its state from the test and keeps the
// fade completions it is given, so a test can run them on a thread of its own.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "interface.h"
#include "platform_testing/call_log.h"
#include "player.h"
#include "show_control.h"
#include "vesk_midi/how_to_play.h"

namespace vesk::shell_test {

class RecordingShowControl : public ShowControl {
public:
    RecordingShowControl(ActiveSongNumber& number, vesk_midi::ShowData& show, const UserControls& controls);

protected:
    HowToPlay& GetHowToPlay() override;

private:
    HowToPlay howToPlay_;
};

class RecordingPlayer : public Player {
public:
    RecordingPlayer(const std::string& showFolder, vesk_midi::ShowData& show);
    ~RecordingPlayer() override;

    fixtures::CallLog& Record() { return record_; }
    // The completions of the fades asked for so far, oldest first; taken out.
    std::vector<std::function<void()>> TakeFadeCompletions();
    using Player::SetActiveSongNumber;

    void NewChangeLogLoaded() override {}
    void Play() override;
    double GetElapsedTime() override { return 0.0; }
    ShowControl& GetShowControl() override { return *showControl_; }
    bool StopIfPlaying() override;
    void LoadSong(std::string song) override;
    bool NextSong() override;
    void Pause(bool flag) override;
    void Fade(std::function<void()> done, float seconds) override;
    void FadeTo(std::function<void()> done, float seconds, float level) override;
    void CancelFade(bool) override;
    void PrevSong() override;
    void Seek(unsigned tick) override;
    void SeekLeft() override;
    void SeekRight() override;
    void SeekToPreviousMeasure() override;
    void SeekToNextMeasure() override;
    void PrepareForExit() override {}
    void Shutdown() override;
    void HaltPlayback() override {}
    void StopPlayback() override;
    void FlowControlExit() override;
    void Continue() override;
    void JumpToTickIndex(unsigned) override {}

private:
    fixtures::CallLog record_;
    std::unique_ptr<RecordingShowControl> showControl_;
    std::mutex fadesMutex_;
    std::vector<std::function<void()>> fadeCompletions_;
};

// Installs a GUI updater without a playback position while it lives.
class RecordingInterface : public Interface {
public:
    RecordingInterface(const std::string& showFolder, const std::string& settingsFolder);
    ~RecordingInterface() override;

    RecordingPlayer& PlayerDouble() { return *player_; }

    SongNames GetSongNamesBySongNumber() override;
    unsigned GetCurrentStartTickIndex() override;

protected:
    Player& GetPlayer() override { return *player_; }

private:
    std::unique_ptr<RecordingPlayer> player_;
};

} // namespace vesk::shell_test
