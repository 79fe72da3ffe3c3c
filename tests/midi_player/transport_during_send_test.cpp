// Transport calls while the playback thread is inside a send that does not return.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "midi_player_fixture.h"
#include "platform_testing/wait_until.h"
#include "player_output_interface.h"
#include "player_state.h"

namespace midi_player_test {
namespace {

using namespace std::chrono_literals;
using sequencer::RecordedMessage;
using vesk::fixtures::WaitUntil;

constexpr auto kPatience = 10s;

// Records like the recording sink; once armed, the next send stalls until released, as a port
// whose buffer is full does.
class StallingSink : public sequencer::RecordingSink {
public:
    void Send(const uint8_t* bytes, size_t size, sequencer::PlaybackClock::time_point deadline) override
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (armed_) {
                armed_ = false;
                stalled_ = true;
                stalledAfter_ = Messages().size();
                changed_.notify_all();
                changed_.wait(lock, [this] { return !stalled_; });
            }
        }
        RecordingSink::Send(bytes, size, deadline);
    }

    void Arm()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = true;
    }
    bool WaitForStall()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kPatience, [this] { return stalled_; });
    }
    bool IsStalled()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stalled_;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stalled_ = false;
        changed_.notify_all();
    }
    // The number of messages recorded before the stalled one.
    size_t StalledAfter()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stalledAfter_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool stalled_ = false;
    size_t stalledAfter_ = 0;
};

// Releases the sink when the test ends early, so the playback thread can be joined.
struct ReleaseOnExit {
    StallingSink& sink;
    ~ReleaseOnExit() { sink.Release(); }
};

TEST(MidiPlayerTransportDuringSend, CallsReturnWithTheirEffectWhileASendStallsAndTheSilenceFollowsIt)
{
    const auto sink = std::make_shared<StallingSink>();
    PlayerFixture f({}, false, sink);
    ReleaseOnExit release{*sink};
    MidiPlayer& player = f.Player();
    player.SetTempoScale(4.0);
    player.Play();
    ASSERT_TRUE(WaitUntil([&] {
        return FindFirst(sink->Messages(), [](const RecordedMessage& m) { return IsNoteOnOf(m, 1, 40); })
            .has_value();
    }));
    sink->Arm();
    ASSERT_TRUE(sink->WaitForStall());

    // Each call's effect is there when it returns; none waits for the stalled send.
    std::future<void> calls = std::async(std::launch::async, [&] {
        EXPECT_TRUE(player.SetVolume(0.5, vesk_audio::kUserVolume));
        EXPECT_EQ(player.GetVolume(vesk_audio::kUserVolume), 0.5);
        player.Seek(1920);
        EXPECT_EQ(player.GetPosition(), 1920u);
        player.StopPlayback();
        EXPECT_EQ(player.GetPlayerState(), PlayerState::Stopped);
        player.Play();
        EXPECT_EQ(player.GetPlayerState(), PlayerState::Playing);
        player.Pause(false);
        EXPECT_EQ(player.GetPlayerState(), PlayerState::Paused);
        player.LoadSong("2");
        EXPECT_EQ(player.GetActiveSongNumberRef().Get(), "2");
        EXPECT_EQ(player.GetPosition(), 0u);
    });
    ASSERT_EQ(calls.wait_for(kPatience), std::future_status::ready);
    calls.get();
    EXPECT_TRUE(sink->IsStalled());

    // Released, the stalled message goes out, then the notes it left sounding are silenced and
    // nothing plays on.
    sink->Release();
    const auto bassOff = [](const RecordedMessage& m) {
        return m.bytes.size() == 3 && m.bytes[0] == (kNoteOff | 1) && m.bytes[1] == 40;
    };
    ASSERT_TRUE(WaitUntil([&] { return FindFirst(sink->Messages(), bassOff).has_value(); }));
    std::this_thread::sleep_for(50ms);
    const std::vector<RecordedMessage> sent = sink->Messages();
    ASSERT_GT(sent.size(), sink->StalledAfter());
    for (size_t i = sink->StalledAfter() + 1; i < sent.size(); ++i)
        EXPECT_FALSE(IsNoteOn(sent[i])) << i;
    EXPECT_EQ(player.GetPlayerState(), PlayerState::Paused);
    EXPECT_EQ(player.GetPosition(), 0u);
}

} // namespace
} // namespace midi_player_test
