// The player hands an OSC cue over when playback reaches the cue's tick, never with an earlier
// stretch: the delay it gives is then the cue's own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "chain_fixture.h"
#include "vesk_core/events.h"

namespace vesk::fixtures {
namespace {

// Notes where playback stood when each cue was handed over.
class PositionAtHandOver : public vesk::PlayerOscCallback {
public:
    void ExecuteEvent(const CL::Osc&, unsigned) override {}
    void EnqueueEvent(const CL::Osc&, unsigned) override
    {
        positions.push_back(player.load()->GetPosition());
    }
    void SetDefaultDestinationPort(unsigned short) override {}

    std::atomic<MidiPlayer*> player{nullptr};
    std::vector<uint32_t> positions;
};

TEST(OscCueHandOver, CueInsideAStretchIsHandedOverAtItsOwnTick)
{
    constexpr uint32_t cueTick = 1920; // ChainShow's cue, bar 2
    auto callback = std::make_shared<PositionAtHandOver>();
    ChainFixture fixture(ChainShow(), callback);
    MidiPlayer& player = fixture.Product().GetMidiPlayer();
    callback->player = &player;
    // Stretches of 700 ticks from 0 would take the cue in with the one from 1400.
    player.SetStretchTicks(700);
    fixture.Product().Play();
    player.AdvanceTicks(2 * cueTick);
    EXPECT_EQ(callback->positions, std::vector<uint32_t>{cueTick});
}

} // namespace
} // namespace vesk::fixtures
