// Where a dragged edit lands, on a song of two bars of 4/4 (quarter beats of 480 ticks) and two of
// 4/8 (eighth beats of 240 ticks) that ends at tick 5760.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "timeline/drop_placement.h"

namespace vesk::qt {
namespace {

constexpr uint32_t kSongEnd = 5760;

std::vector<uint32_t> Beats()
{
    std::vector<uint32_t> beats;
    for (uint32_t tick = 0; tick < 3840; tick += 480)
        beats.push_back(tick);
    for (uint32_t tick = 3840; tick < kSongEnd; tick += 240)
        beats.push_back(tick);
    return beats;
}

std::ostream& operator<<(std::ostream& out, const TickSpan& span)
{
    return out << span.start << ".." << span.end;
}

TEST(DropPlacement, ASingleTickEditGoesToTheNearestBeatInsideTheSong)
{
    const DropPlacement placement(Beats(), 0, kSongEnd);
    struct Case {
        int dropped;
        uint32_t tick;
    };
    const Case cases[] = {
        {1250, 1440}, // nearer the later beat
        {1200, 960},  // half way: the earlier beat
        {3830, 3840}, // just before a bar line
        {4000, 4080}, // eighth beats after the meter change
        {-75, 0},     // before the song's start
        {5750, 5520}, // the song's end is no place for a single tick
        {9000, 5520}, // after the song
    };
    for (const Case& c : cases)
        EXPECT_EQ(placement.PlacePoint(c.dropped), c.tick) << "dropped at " << c.dropped;
}

TEST(DropPlacement, ARegionsBodyStartsOnABeatAndKeepsItsLengthInBeats)
{
    const DropPlacement placement(Beats(), 0, kSongEnd);
    struct Case {
        const char* name;
        TickSpan stored;
        int dropped;
        TickSpan placed;
    };
    const Case cases[] = {
        {"near a beat", {960, 1920}, 1250, {1440, 2400}},
        {"half way between two beats", {960, 1920}, 1200, {960, 1920}},
        {"at a bar line", {960, 1920}, 3830, {3840, 4320}},
        {"across the meter change", {960, 1920}, 3300, {3360, 4080}},
        {"before the song's start", {960, 1920}, -400, {0, 960}},
        {"past the song's end", {960, 1920}, 5700, {5280, kSongEnd}},
        {"stored between beats", {1430, 2890}, 25, {0, 1440}},
        {"shorter than a beat", {100, 200}, 2000, {1920, 2400}},
        {"longer than the song", {0, 9000}, 500, {0, kSongEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TickSpan> placed =
            placement.PlaceRegion(c.stored, DraggedPart::Body, c.dropped, c.dropped);
        ASSERT_TRUE(placed.has_value());
        EXPECT_EQ(*placed, c.placed);
    }
}

TEST(DropPlacement, ADraggedEdgeGoesToTheNearestBeatAndTheOtherStays)
{
    const DropPlacement placement(Beats(), 0, kSongEnd);
    struct Case {
        const char* name;
        TickSpan stored;
        DraggedPart part;
        int dropped;
        std::optional<TickSpan> placed;
    };
    const Case cases[] = {
        {"left edge near a beat", {960, 1920}, DraggedPart::LeftEdge, 1500, TickSpan{1440, 1920}},
        {"left edge onto the end", {960, 1920}, DraggedPart::LeftEdge, 1900, TickSpan{1440, 1920}},
        {"left edge before the song", {960, 1920}, DraggedPart::LeftEdge, -100, TickSpan{0, 1920}},
        {"right edge near a beat", {960, 1920}, DraggedPart::RightEdge, 2600, TickSpan{960, 2400}},
        {"right edge at a bar line", {960, 1920}, DraggedPart::RightEdge, 3850, TickSpan{960, 3840}},
        {"right edge past the song", {960, 1920}, DraggedPart::RightEdge, 9000, TickSpan{960, kSongEnd}},
        {"right edge onto the start", {960, 1920}, DraggedPart::RightEdge, 500, TickSpan{960, 1440}},
        {"right edge of the last beat",
         {5520, kSongEnd},
         DraggedPart::RightEdge,
         5000,
         TickSpan{5520, kSongEnd}},
        {"left edge of a region before every beat", {0, 0}, DraggedPart::LeftEdge, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int start = c.part == DraggedPart::LeftEdge ? c.dropped : static_cast<int>(c.stored.start);
        const int end = c.part == DraggedPart::RightEdge ? c.dropped : static_cast<int>(c.stored.end);
        EXPECT_EQ(placement.PlaceRegion(c.stored, c.part, start, end), c.placed);
    }
}

TEST(DropPlacement, BeatsOutsideTheSongAreNoPlaces)
{
    // A song that starts at its second beat and ends before its last.
    const DropPlacement placement({0, 480, 960, 1440, 1920}, 480, 1700);
    EXPECT_EQ(placement.PlacePoint(0), 480u);
    EXPECT_EQ(placement.PlacePoint(1900), 1440u);
    EXPECT_EQ(placement.PlaceRegion({480, 960}, DraggedPart::Body, 1800, 2280), (TickSpan{1440, 1700}));

    // Without beats, the song's start and end are the only places.
    const DropPlacement bare({}, 0, 1000);
    EXPECT_EQ(bare.PlacePoint(700), 0u);
    EXPECT_EQ(bare.PlaceRegion({100, 200}, DraggedPart::Body, 300, 400), (TickSpan{0, 1000}));
}

} // namespace
} // namespace vesk::qt
