// The playback thread allocates nothing once warmed up: a counting global operator new in this
// program counts what the "MidiPlayback" thread allocates while playback runs over vamp, repeat,
// caesura, tempo change and OSC cues.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "midi_player_fixture.h"
#include "platform_testing/wait_until.h"
#include "player_osc_callback.h"
#include "player_state.h"
#include "sequencer/midi_sink.h"
#include "show_control.h"
#include "vesk_core/events.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> playbackAllocations{0};

bool OnPlaybackThread()
{
    char name[16] = {};
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0 &&
           std::strcmp(name, "MidiPlayback") == 0;
}

void* CountedAllocation(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed) && OnPlaybackThread())
        playbackAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return CountedAllocation(size);
}
void* operator new[](std::size_t size)
{
    return CountedAllocation(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace midi_player_test {
namespace {

using vesk::fixtures::WaitUntil;

// Takes each message and forgets it.
class DiscardingSink : public sequencer::MidiSink {
public:
    void Send(const uint8_t*, size_t, sequencer::PlaybackClock::time_point) override { ++sent; }
    std::atomic<long> sent{0};
};

class CountingOscCallback : public vesk::PlayerOscCallback {
public:
    void ExecuteEvent(const CL::Osc&, unsigned) override {}
    void EnqueueEvent(const CL::Osc&, unsigned) override { ++cues; }
    std::atomic<int> cues{0};
};

constexpr uint32_t kCaesura = 2400;
constexpr uint32_t kPastTempoChange = 4300;

// From the song's start: three vamp passes, two repeat passes, OSC cues, a caesura released by
// Play, and on over the tempo change; then stopped and back at the start.
void PlayThroughTheFlow(MidiPlayer& player)
{
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return player.GetPlayerState() == PlayerState::Paused; }));
    ASSERT_EQ(player.GetPosition(), kCaesura);
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return player.GetPosition() >= kPastTempoChange; }));
    player.StopPlayback();
    player.Seek(0);
}

TEST(PlaybackAllocations, NoneOnThePlaybackThreadAfterWarmUp)
{
    auto sink = std::make_shared<DiscardingSink>();
    PlayerFixture f(
        [](vesk::fixtures::ShowBuilder& show) {
            show.Song("1")
                .Event(CL::Vamp(960, 1440, "v", 3))
                .Event(CL::Repeat(1440, 1920, "r", 2))
                .Event(CL::Caesura(kCaesura, "z"))
                .Event(CL::Osc(480, "a", {}))
                .Event(CL::Osc(1000, "b", {}))
                .Event(CL::Osc(3000, "c", {}));
        },
        false, sink);
    MidiPlayer& player = f.Player();
    auto osc = std::make_shared<CountingOscCallback>();
    player.GetShowControl().SetOscCallback(osc);
    player.SetTempoScale(4.0);

    PlayThroughTheFlow(player);
    const long sentInWarmUp = sink->sent;
    const int cuesInWarmUp = osc->cues;

    counting = true;
    PlayThroughTheFlow(player);
    counting = false;

    // The measured pass played the same flow as the warm-up.
    EXPECT_GT(sentInWarmUp, 0);
    EXPECT_GE(sink->sent - sentInWarmUp, sentInWarmUp * 9 / 10);
    EXPECT_EQ(osc->cues, 2 * cuesInWarmUp);
    EXPECT_GT(cuesInWarmUp, 0);
    EXPECT_EQ(playbackAllocations, 0);
}

} // namespace
} // namespace midi_player_test
