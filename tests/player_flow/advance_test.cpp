/*
 * Checks what the flow control answers when playback advances over a stretch of ticks, given
 * events such as cuts, vamps and caesuras placed in a song. A fixture is built from song edits and
 * then stepped, and what one step leaves behind, such as a queued caesura or a live vamp, decides
 * the next answer. The later tests also look at the vamp lights sent and the status filed along
 * the way.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "flow_harness.h"
#include "vesk_core/events.h"

namespace {

using flow_test::Describe;
using flow_test::FlowFixture;
using flow_test::Status;
using vesk::fixtures::SongBuilder;

// One call of Advance over [from, to), with the answer in the text form that Describe produces.
struct Step {
    unsigned from;
    unsigned to;
    std::string answer;
};

// The steps run in order on one fixture, so a row's answer can depend on the rows before it.
struct AdvanceCase {
    std::string name;
    FlowFixture::Edits edits;
    std::vector<Step> steps;
};

// A caesura at 1100, between the beats at 960 and 1920, counts down over [960, 1100).
const AdvanceCase kAdvanceCases[] = {
    {"cut at the start wins over a vamp starting there",
     [](SongBuilder& s) { s.Event(CL::Vamp(1000, 2000, "v", 0)).Event(CL::Cut(1000, 3000, "c", 0)); },
     {{1000, 1500, "cut 3000"}}},
    {"next event inside the stretch",
     [](SongBuilder& s) { s.Event(CL::Vamp(1200, 4000, "v", 0)); },
     {{1000, 1500, "stop 1200"}}},
    {"next event at the stretch's end",
     [](SongBuilder& s) { s.Event(CL::Vamp(1500, 4000, "v", 0)); },
     {{1000, 1500, "go 1500"}}},
    {"nothing ahead", [](SongBuilder&) {}, {{1000, 1500, "go 1500"}}},
    {"queued caesura before the next event, then pending",
     [](SongBuilder& s) { s.Event(CL::Caesura(1100, "z")).Event(CL::Vamp(1200, 4000, "v", 0)); },
     {{960, 1000, "go 1000"}, {1000, 1500, "stop 1100"}, {1100, 1500, "caesura"}, {1100, 1500, "stop 1200"}}},
    {"queued caesura with nothing after it",
     [](SongBuilder& s) { s.Event(CL::Caesura(1100, "z")); },
     {{960, 1000, "go 1000"}, {1000, 1500, "stop 1100"}}},
    {"a passed caesura leaves the queue",
     [](SongBuilder& s) { s.Event(CL::Caesura(1100, "z")); },
     {{960, 1000, "go 1000"}, {1200, 1500, "go 1500"}, {1500, 2000, "go 2000"}}},
    {"a live vamp is not started again after its loop-back",
     [](SongBuilder& s) { s.Event(CL::Vamp(1000, 5000, "v", 0)); },
     {{1000, 1500, "loop 1000"}, {1000, 1500, "go 1500"}}},
    {"an empty vamp is never taken in",
     [](SongBuilder& s) { s.Event(CL::Vamp(1000, 1000, "v", 0)); },
     {{1000, 1500, "go 1500"}}},
};

TEST(FlowAdvance, AnswersOfEachStep)
{
    for (const AdvanceCase& c : kAdvanceCases) {
        // In the pending caesura case, [960, 1000) queues the caesura, [1000, 1500) stops at 1100,
        // and the next call from 1100 answers "caesura". The same stretch asked again goes on to
        // the vamp and stops at 1200.
        FlowFixture f(c.edits);
        for (const Step& step : c.steps)
            EXPECT_EQ(Describe(f.Flow().Advance(step.from, step.to)), step.answer)
                << c.name << " [" << step.from << ", " << step.to << ")";
    }
}

TEST(FlowAdvance, CutAtTheStartLeavesTheVampOut)
{
    FlowFixture f(
        [](SongBuilder& s) { s.Event(CL::Vamp(1000, 2000, "v", 0)).Event(CL::Cut(1000, 3000, "c", 0)); });
    f.Flow().Advance(1000, 1500);
    // One light message, switched off, shows that the vamp at the same tick was not entered.
    EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{false});
    unsigned end = 0;
    EXPECT_TRUE(f.Flow().HasCutAtTickIndex(1000, &end));
    EXPECT_EQ(end, 3000u);
    // The value 7 is a marker: without a cut at the tick, the output argument must stay unwritten.
    end = 7;
    EXPECT_FALSE(f.Flow().HasCutAtTickIndex(1500, &end));
    EXPECT_EQ(end, 7u);
}

TEST(FlowAdvance, AStepSendsTheLightAndFilesTheStatusAtItsStartWhenEitherChanged)
{
    FlowFixture f([](SongBuilder& s) {
        s.Event(CL::Vamp(1000, 5000, "v", 0))
            .Event(CL::Repeat(6000, 8000, "r", 3))
            .Event(CL::Fermata(9000, 9500, "f", 0));
    });
    using Lights = std::vector<bool>;
    // Hides the outer Step inside this test.
    struct Step {
        unsigned from;
        unsigned to;
        bool afresh; // as when playback starts
        Lights lights;
        std::optional<Status> status;
    };
    // The first step reports although no event is active, because nothing was sent before it. At
    // 1500 the vamp goes on unchanged and nothing is sent; at 2000 the same values go out again
    // because of the fresh start. The light is on for the vamp and the fermata but off for the
    // repeat.
    const std::vector<Step> steps = {
        {500, 1000, false, {false}, Status{"", 0}},
        {1000, 1500, false, {true}, Status{"Vamp", 1}},
        {1500, 2000, false, {}, std::nullopt},
        {2000, 2500, true, {true}, Status{"Vamp", 1}},
        {6000, 6500, false, {false}, Status{"Repeat", 1}},
        {9000, 9200, false, {true}, Status{"Skip", 0}},
        {9600, 9700, false, {false}, Status{"", 0}},
        {9700, 9800, false, {}, std::nullopt},
    };
    for (const Step& step : steps) {
        // Has to precede Advance, which is the call that sends the light and files the status.
        if (step.afresh)
            f.Flow().ReportFlowAfresh();
        f.Flow().Advance(step.from, step.to);
        // Each comparison covers the lights of its own step alone, so the lights are taken after
        // every Advance.
        EXPECT_EQ(f.TakeVampLights(), step.lights) << step.from;
        EXPECT_EQ(f.StatusShownAt(step.from), step.status) << step.from;
    }
}

} // namespace
