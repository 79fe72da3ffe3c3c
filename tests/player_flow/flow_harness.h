#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "find_next_control_event_result.h"
#include "platform_testing/call_log.h"
#include "platform_testing/capturing_observer.h"
#include "platform_testing/show_builder.h"
#include "player.h"
#include "player_core_testing/recording_osc_callback.h"
#include "player_osc_callback.h"
#include "show_control.h"
#include "vesk_midi/how_to_play.h"

namespace flow_test {

// A beat every 960 ticks, a bar every 3840, at 120 beats a minute.
constexpr uint16_t kTicksPerQuarter = 960;

// The flow control with its protected operations reachable, driven by the test as the concrete
// player would drive it.
class ExposedShowControl : public ShowControl {
public:
    ExposedShowControl(ActiveSongNumber& number, vesk_midi::ShowData& show, const UserControls& controls);

    // One advance step: the position stands at from, the stretch would end at to.
    FindNextControlEventResult Advance(unsigned from, unsigned to);
    // The position reaches the tick, where loop ends are processed.
    void Arrive(unsigned tick);

    using ShowControl::DoSkipAhead;
    using ShowControl::GetCaesuraCountdown;
    using ShowControl::GetFirstCaesuraStackTickIndex;
    using ShowControl::GetLastJumpTargetTickIndex;
    using ShowControl::GetPreJumpTickIndex;
    using ShowControl::HasCaesuraAtTickIndex;
    using ShowControl::HasCutAtTickIndex;
    using ShowControl::RecoverySeek;
    using ShowControl::ResetControlVariables;
    using ShowControl::SetTickIndex;
    using ShowControl::TriggerOsc_;

protected:
    HowToPlay& GetHowToPlay() override { return howToPlay_; }

private:
    HowToPlay howToPlay_;
};

using vesk::fixtures::CallLog;

// A player around the flow control; records what reaches the playback side.
class FlowPlayer : public Player {
public:
    explicit FlowPlayer(vesk_midi::ShowData& show);
    ~FlowPlayer() override;

    ExposedShowControl& Flow() { return *flow_; }
    CallLog& Calls() { return calls_; }
    using Player::SetActiveSongNumber;

    void NewChangeLogLoaded() override {}
    void Play() override;
    double GetElapsedTime() override { return 0.0; }
    ShowControl& GetShowControl() override { return *flow_; }
    bool StopIfPlaying() override { return false; }
    void LoadSong(std::string) override {}
    bool NextSong() override { return true; }
    void Pause(bool) override {}
    void PrevSong() override {}
    void Seek(unsigned tick) override { flow_->Seek(tick); }
    void SeekLeft() override { flow_->SeekLeft(); }
    void SeekRight() override { flow_->SeekRight(); }
    void PrepareForExit() override {}
    void Shutdown() override {}
    void HaltPlayback() override {}
    void StopPlayback() override {}
    void CancelFade(bool resume) override;
    void JumpToTickIndex(unsigned tick) override;

private:
    CallLog calls_;
    std::unique_ptr<ExposedShowControl> flow_;
};

// The cues received as "tick/delay", executed ones as "execute tick/delay".
std::vector<std::string> Described(const std::vector<vesk::fixtures::ReceivedCue>& cues);

struct Status {
    std::string type;
    int count = 0;
    bool operator==(const Status&) const = default;
};

void PrintTo(const Status& status, std::ostream* os);

// One song "1" with the given edits, its change log active, a player with the flow control, the
// GUI updater installed (threads not started) over a position the test sets, and recorders of
// the vamp light, the statuses the window shows and the "internal_cut" notices.
class FlowFixture {
public:
    using Edits = std::function<void(vesk::fixtures::SongBuilder&)>;

    // Twelve bars of 4/4; the song is loaded and reset to its start.
    explicit FlowFixture(const Edits& edits);
    ~FlowFixture();
    FlowFixture(const FlowFixture&) = delete;
    FlowFixture& operator=(const FlowFixture&) = delete;

    ExposedShowControl& Flow() { return player_->Flow(); }
    FlowPlayer& PlayerDouble() { return *player_; }

    // Vamp lights sent since the last call, true for on.
    std::vector<bool> TakeVampLights();
    // The flow-control status on the window's banner once the displayed position reaches the
    // tick (coming from the song's start): the last one sent since the previous call; nullopt
    // when none was sent.
    std::optional<Status> StatusShownAt(unsigned tick);
    // Ends of cuts announced by "internal_cut" since the last call.
    std::vector<unsigned> TakeCutNotices();
    // Makes the displayed tick the tick, as after a reset of the display there.
    void ShowTick(unsigned tick);
    unsigned ShownTick();
    // Forgets every report so far.
    void ClearReports();

private:
    vesk::fixtures::ShowBuilder builder_{"Customer", "Show"};
    std::unique_ptr<vesk_midi::ShowData> show_;
    std::unique_ptr<FlowPlayer> player_;
    std::atomic<unsigned> position_{0};
    vesk::fixtures::CapturingObserver lights_;
    vesk::fixtures::CapturingObserver statuses_;
    CallLog cutNotices_;
};

// "cut 3000", "caesura", "loop 1000", "stop 1200" or "go 1500": the flag of the answer and its tick.
std::string Describe(const FindNextControlEventResult& result);

} // namespace flow_test
