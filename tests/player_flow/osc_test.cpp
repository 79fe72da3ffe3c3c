/*
 * Checks which cues of a stretch reach the OSC callback, in what order and with what delay. Cues
 * triggered before a callback is installed are held and handed to the first one; later cues go
 * straight to the current callback. The last test covers the volume while OSC processing is off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "flow_harness.h"
#include "vesk_core/events.h"

namespace {

using flow_test::Described;
using flow_test::FlowFixture;
using vesk::fixtures::RecordingOscCallback;
using vesk::fixtures::SongBuilder;
using Cues = std::vector<std::string>;

CL::Osc Cue(uint32_t tick, const std::string& id)
{
    return CL::Osc(tick, id, CL::OscProperties("/cue/" + id + "/go", ""));
}

// The ticks are captured by value because the edits run later, inside the fixture. Numbered ids
// keep cues on one tick apart: the two at 1500 become q1 and q2.
FlowFixture::Edits CuesAt(std::vector<uint32_t> ticks)
{
    return [ticks](SongBuilder& s) {
        for (size_t i = 0; i < ticks.size(); ++i)
            s.Event(Cue(ticks[i], "q" + std::to_string(i)));
    };
}

struct Window {
    unsigned from;
    unsigned to;
    int delay;
    Cues handedOver; // "tick/delay"
};

TEST(FlowOsc, EachStretchHandsOverItsCuesLatestFirst)
{
    FlowFixture f(CuesAt({1000, 1500, 1500, 1100, 1200}));
    auto callback = std::make_shared<RecordingOscCallback>();
    f.Flow().SetOscCallback(callback);
    // A stretch includes its start but not its end: the cues at 1500 are left out of 1000-1500 and
    // come with 1500-2000, so adjoining stretches neither lose nor repeat one. An empty stretch
    // hands over nothing, and a delay of -40 is raised to 0.
    const Window windows[] = {
        {1000, 1500, 20, {"1200/20", "1100/20", "1000/20"}},
        {1500, 2000, 0, {"1500/0", "1500/0"}},
        {1500, 1500, 0, {}},
        {2000, 9000, 5, {}},
        {1000, 1001, -40, {"1000/0"}},
    };
    for (const Window& w : windows) {
        f.Flow().TriggerOsc_(w.from, w.to, w.delay);
        EXPECT_EQ(Described(callback->Take()), w.handedOver) << w.from << "-" << w.to;
    }
}

TEST(FlowOsc, CuesHandedOverBeforeInstallationAreReplayedOnce)
{
    FlowFixture f(CuesAt({1000, 1100}));
    f.Flow().TriggerOsc_(1000, 1050, 5);
    f.Flow().TriggerOsc_(1050, 1200, 7);
    // A callback object is present even before installation, but it can only hold cues: executing
    // one throws.
    EXPECT_THROW(f.Flow().GetOscCallback()->ExecuteEvent(Cue(1000, "x"), 0), std::runtime_error);

    auto first = std::make_shared<RecordingOscCallback>();
    f.Flow().SetOscCallback(first);
    EXPECT_EQ(f.Flow().GetOscCallback(), first);
    // Each held cue keeps the delay of its own stretch, and the earlier stretch comes first.
    EXPECT_EQ(Described(first->Take()), (Cues{"1000/5", "1100/7"}));

    auto second = std::make_shared<RecordingOscCallback>();
    f.Flow().SetOscCallback(second);
    EXPECT_TRUE(first->Take().empty());
    // The first installation emptied the held cues, so a replacement starts with none.
    EXPECT_TRUE(second->Take().empty());
    f.Flow().TriggerOsc_(1000, 1050, 1);
    EXPECT_EQ(Described(second->Take()), Cues{"1000/1"});
}

TEST(FlowOsc, AnEmptyCallbackDiscardsTheHeldCuesAndLaterOnes)
{
    FlowFixture f(CuesAt({1000}));
    f.Flow().TriggerOsc_(1000, 1050, 5);
    f.Flow().SetOscCallback(nullptr);
    EXPECT_EQ(f.Flow().GetOscCallback(), nullptr);
    // Nothing is expected of this call except that it returns while the callback is null.
    f.Flow().TriggerOsc_(1000, 1050, 5);
}

TEST(FlowOsc, CuesOfAStretchRacingTheInstallationAllArrive)
{
    FlowFixture f(CuesAt({1000}));
    auto callback = std::make_shared<RecordingOscCallback>();
    constexpr int kStretches = 200;
    std::thread playback([&f] {
        for (int i = 0; i < kStretches; ++i)
            f.Flow().TriggerOsc_(1000, 1001, 3);
    });
    f.Flow().SetOscCallback(callback);
    playback.join();
    // A cue is either held and replayed or handed over directly, depending on when the
    // installation happens; all 200 must arrive either way. The playback thread is joined first,
    // so none is still on its way.
    EXPECT_EQ(Described(callback->Take()), Cues(kStretches, "1000/3"));
}

TEST(FlowOsc, VolumeIsFullWhileOscProcessingIsOff)
{
    FlowFixture f(CuesAt({}));
    f.Flow().DoOscProcessing(false);
    for (unsigned tick : {0u, 1000u, 40000u}) {
        EXPECT_EQ(f.Flow().VolumeAtTick(tick), 1.0);
        EXPECT_EQ(f.Flow().VolumeAtTick("1", tick), 1.0);
    }
}

} // namespace
