/*
 * Runs tables of cases through the two pure calculations behind the bars view, without any window.
 * One decides from the edges of neighbouring lines which lines and labels may show, the other
 * finds the stretches to shade where the song and its audio do not match. Both results are
 * compared as whole values, including the fields of parts that are not shown.
 */
#include "timeline/audio_regions.h"
#include "timeline/bar_label_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vesk::qt::AudioRegions;
using vesk::qt::BarLineExtent;
using vesk::qt::BarLineLayout;
using vesk::qt::ComputeAudioRegions;
using vesk::qt::LayOutBarLabels;

// The extent runs from the line's x to the right edge of its label, and the flag tells a bar from
// a beat.
BarLineExtent Bar(int x, int right)
{
    return {true, x, right};
}
BarLineExtent Beat(int x, int right)
{
    return {false, x, right};
}

const BarLineLayout kShown{true, true};
// The label's empty value means that it was left undecided, which does not equal a label set to
// hidden.
const BarLineLayout kHiddenBar{false, std::nullopt};
const BarLineLayout kBeatLabelHidden{true, false};

// The expected layouts stand in the order of the lines, one for one.
struct LabelCase {
    std::string name;
    std::vector<BarLineExtent> lines;
    bool beatLinesShown;
    std::vector<BarLineLayout> expected;
};

TEST(BarLabelLayout, HidesLinesThatWouldCollide)
{
    // A gap is the next line's x less the right edge before it. For two bars 40 - 20 = 20 is too
    // close and 41 - 20 = 21 is enough; from a bar to a beat, 4 is too close and 5 is enough. The
    // last line has priority: at 140 after an edge of 130 it hides the bar before it, whose label
    // keeps the true it had already been given. A beat label lost to a gap of 2 takes the others
    // of its bar along, but not the beat at 300 in the next bar.
    const std::vector<LabelCase> cases = {
        {"far apart",
         {Bar(0, 20), Beat(50, 60), Bar(100, 120), Bar(200, 201)},
         true,
         {kShown, kShown, kShown, kShown}},
        {"a bar 20 px after a bar's label is hidden, its label left alone",
         {Bar(0, 20), Bar(40, 60), Bar(200, 201)},
         true,
         {kShown, kHiddenBar, kShown}},
        {"a bar 21 px after a bar's label shows",
         {Bar(0, 20), Bar(41, 60), Bar(200, 201)},
         true,
         {kShown, kShown, kShown}},
        {"a beat 4 px after a bar's label loses its label",
         {Bar(0, 20), Beat(24, 30), Bar(200, 201)},
         true,
         {kShown, kBeatLabelHidden, kShown}},
        {"a beat 5 px after a bar's label keeps it",
         {Bar(0, 20), Beat(25, 30), Bar(200, 201)},
         true,
         {kShown, kShown, kShown}},
        {"the last line shows and hides the bar before it, whose label had been shown",
         {Bar(0, 20), Bar(100, 130), Bar(140, 141)},
         true,
         {kShown, {false, true}, kShown}},
        {"a bar close after a beat hides the beat's label",
         {Bar(0, 20), Beat(30, 40), Bar(42, 60), Bar(200, 201)},
         true,
         {kShown, kBeatLabelHidden, kShown, kShown}},
        {"one hidden beat label hides every beat label of its bar",
         {Bar(0, 20), Beat(30, 40), Beat(42, 52), Beat(60, 70), Bar(200, 220), Beat(300, 310), Bar(400, 401)},
         true,
         {kShown, kBeatLabelHidden, kBeatLabelHidden, kBeatLabelHidden, kShown, kShown, kShown}},
        {"below scale 1 beat lines are hidden, their labels thinned as ever",
         {Bar(0, 20), Beat(50, 60), Beat(62, 70), Bar(200, 201)},
         false,
         {kShown, {false, false}, {false, false}, kShown}},
        {"a single line shows", {Bar(0, 1)}, true, {kShown}},
        {"no lines", {}, true, {}},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(LayOutBarLabels(c.lines, c.beatLinesShown), c.expected) << c.name;
}

// All positions and lengths are in ticks.
struct RegionCase {
    std::string name;
    uint32_t length;
    uint32_t audioEnd;
    uint32_t startTick;
    bool showFade;
    // Three pairs of start and length: audio beyond the song's end, song left after the audio's
    // end, and the part before the start tick.
    AudioRegions expected;
};

TEST(AudioRegions, ShadeTheSongsStartAndTheEndOfItsAudio)
{
    // With 9600 ticks of song, audio to 8000 leaves {8000, 1600} without sound, and audio to 10000
    // gives a fade of {9600, 400}. With the fade off the second pair becomes {10000, 0}: its
    // length stops at zero, where 9600 - 10000 in unsigned numbers would wrap. An empty region
    // still has a start, and the comparison includes it.
    const std::vector<RegionCase> cases = {
        {"audio ends early", 9600, 8000, 0, true, {{0, 0}, {8000, 1600}, {0, 0}}},
        {"audio runs on, fade shown", 9600, 10000, 0, true, {{9600, 400}, {0, 0}, {0, 0}}},
        {"audio runs on, no fade: nothing to shade", 9600, 10000, 0, false, {{0, 0}, {10000, 0}, {0, 0}}},
        {"audio ends with the song", 9600, 9600, 0, false, {{0, 0}, {9600, 0}, {0, 0}}},
        {"song starts late", 9600, 9600, 480, true, {{9600, 0}, {0, 0}, {0, 480}}},
    };
    for (const RegionCase& c : cases)
        EXPECT_EQ(ComputeAudioRegions(c.length, c.audioEnd, c.startTick, c.showFade), c.expected) << c.name;
}

} // namespace
