/*
 * Checks the functions that step from song to song and from marker to marker, and the one that
 * copies a timeline. The song tests build a change log from numbers and attacca values, ask for
 * the neighbour of a given number and expect either a number or an end-of-show error. The marker
 * tests do the same with ticks inside one song. The timeline test fills a source, copies it and
 * compares the written bytes of both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform_testing/show_builder.h"
#include "show_navigation.h"

namespace {

// An aggregate whose second member has a default, so {"1"} in the tables is a plain song with
// attacca 0.
struct SongSetup {
    std::string number;
    uint8_t attacca = 0;
};

CL::ChangeLog MakeShow(const std::vector<SongSetup>& songs)
{
    CL::ChangeLog log;
    for (const SongSetup& song : songs)
        log.AddSongLog(song.number).SetAttacca(song.attacca);
    return log;
}

// Navigation passes over a song with this attacca value; one with kAttacca stays a valid
// neighbour.
constexpr uint8_t kSkip = 2;
constexpr uint8_t kAttacca = 1;

struct SongCase {
    const char* name;
    std::vector<SongSetup> songs;
    std::string from;
    bool after;
    std::string expected; // empty: the end of the show is reached
};

// The cases are registered under Songs/SongNavigation, so the plain TEST further down can use the
// same suite name without clashing with this fixture.
class SongNavigation : public testing::TestWithParam<SongCase> {};

TEST_P(SongNavigation, FindsTheNeighbourInShowOrderPassingOverSkippedSongs)
{
    const SongCase& c = GetParam();
    const CL::ChangeLog log = MakeShow(c.songs);
    // An empty expected number selects the error branches. Without them an exception would escape
    // the test, and a wrongly returned number would go unnoticed.
    if (!c.expected.empty()) {
        EXPECT_EQ(c.after ? vesk_ext::get_song_after(log, c.from) : vesk_ext::get_song_before(log, c.from),
                  c.expected);
    } else if (c.after) {
        try {
            vesk_ext::get_song_after(log, c.from);
            FAIL() << "no EndOfShow";
        } catch (const std::out_of_range& e) {
            // Catching std::out_of_range and then casting checks two things at once: the precise
            // error type, and that callers can catch it through the standard base class.
            EXPECT_NE(dynamic_cast<const vesk_ext::EndOfShow*>(&e), nullptr);
            EXPECT_STREQ(e.what(), "no next song");
        }
    } else {
        try {
            vesk_ext::get_song_before(log, c.from);
            FAIL() << "no StartOfShow";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(dynamic_cast<const vesk_ext::StartOfShow*>(&e), nullptr);
            EXPECT_STREQ(e.what(), "no previous song");
        }
    }
}

// Two skipped songs stand side by side, so stepping over just one of them is not enough: the
// neighbour of 1 is 4, and the other way round.
const std::vector<SongSetup> kMiddleSkipped = {{"1"}, {"2", kSkip}, {"3", kSkip}, {"4"}};

// The order cases tell numeric from text order: as text "10" sorts before "2", yet the song after
// 2 must be 10, and 10a follows 10. The starting number need not exist: after the absent 2 in 1,
// 3, 10 comes 3, and before the absent 7 in 1, 3 comes 3. The lambda turns the case name into the
// test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Songs, SongNavigation,
    testing::Values(SongCase{"AfterPassesSkipped", kMiddleSkipped, "1", true, "4"},
                    SongCase{"BeforePassesSkipped", kMiddleSkipped, "4", false, "1"},
                    SongCase{"AfterLast", kMiddleSkipped, "4", true, ""},
                    SongCase{"BeforeFirst", kMiddleSkipped, "1", false, ""},
                    SongCase{"AttaccaIsNotSkipped", {{"1"}, {"2", kAttacca}}, "1", true, "2"},
                    SongCase{"ShowEndsInSkippedSongs", {{"1"}, {"2", kSkip}, {"3", kSkip}}, "1", true, ""},
                    SongCase{"FirstSongSkipped", {{"1", kSkip}, {"2"}, {"3"}}, "2", false, ""},
                    SongCase{"NumericOrderAfter", {{"2"}, {"10"}, {"10a"}}, "2", true, "10"},
                    SongCase{"NumericOrderBefore", {{"2"}, {"10"}, {"10a"}}, "10a", false, "10"},
                    SongCase{"AbsentNumberAfter", {{"1"}, {"3"}, {"10"}}, "2", true, "3"},
                    SongCase{"AbsentNumberBefore", {{"1"}, {"3"}, {"10"}}, "5", false, "3"},
                    SongCase{"AbsentNumberPastTheEnd", {{"1"}, {"3"}}, "7", false, "3"},
                    SongCase{"EmptyShowAfter", {}, "1", true, ""},
                    SongCase{"EmptyShowBefore", {}, "1", false, ""}),
    [](const testing::TestParamInfo<SongCase>& info) { return std::string(info.param.name); });

TEST(SongNavigation, TheShowOrderLeavesOutSongsTheShowDataLacks)
{
    // The show data holds "02" only as "2", and no "6".
    const CL::ChangeLog log = MakeShow({{"1"}, {"02"}, {"3", kSkip}, {"4"}, {"6"}});
    vesk::fixtures::ShowBuilder builder("Customer", "Show");
    for (const char* number : {"1", "2", "3", "4", "5"})
        builder.AddSong(number, number).Meter(0, 4, 4).Tempo(0, 120).Bars(1);
    const std::unique_ptr<vesk_midi::ShowData> show = builder.BuildShowData();

    // Between 1 and 4 both songs drop out for different reasons: "02" has no song of exactly that
    // number in the show data, and 3 is marked as skipped.
    EXPECT_EQ(vesk_ext::get_song_after(log, *show, "1"), "4");
    EXPECT_EQ(vesk_ext::get_song_before(log, *show, "4"), "1");
    // Song 6 is in the log but not in the show data, and 5 is in the show data but not in the log,
    // so neither counts as a next song.
    EXPECT_THROW(vesk_ext::get_song_after(log, *show, "4"), vesk_ext::EndOfShow);
    EXPECT_THROW(vesk_ext::get_song_before(log, *show, "1"), vesk_ext::StartOfShow);
    // The skipped song 3 is not listed, since the show data does hold it.
    EXPECT_EQ(vesk_ext::songs_missing_from_show_data(log, *show), (std::vector<std::string>{"02", "6"}));
}

CL::SongLog SongWithMarkers(const std::vector<uint32_t>& ticks)
{
    CL::SongLog song("1");
    for (uint32_t tick : ticks)
        song.AddEvent(CL::Marker(tick, "M" + std::to_string(tick), ""));
    return song;
}

// Folds the result and the error text into one string, so a single table can hold both outcomes:
// "480" for a found marker, "no next marker found" for none. Other exception types pass through
// and fail the test.
std::string NextMarkerOrError(unsigned tick, const CL::SongLog& song)
{
    try {
        return std::to_string(vesk_ext::get_next_marker_time(tick, song));
    } catch (const vesk_ext::NoNextMarker& e) {
        return e.what();
    }
}

// The pairs around each marker fix the boundary: tick 479 still finds 480, but tick 480 itself
// moves on to 960.
TEST(MarkerNavigation, NextMarkerIsStrictlyAfterTheTick)
{
    const CL::SongLog song = SongWithMarkers({480, 960});
    const std::vector<std::pair<unsigned, std::string>> cases = {
        {0, "480"},
        {479, "480"},
        {480, "960"},
        {959, "960"},
        {960, "no next marker found"},
        {5000, "no next marker found"},
    };
    for (const auto& [tick, expected] : cases)
        EXPECT_EQ(NextMarkerOrError(tick, song), expected) << "tick " << tick;
}

// Unlike the forward search this one has no error case: at tick 480 no marker lies before, so the
// result is 0, while 481 already gives 480.
TEST(MarkerNavigation, PreviousMarkerIsStrictlyBeforeTheTickOrTheSongStart)
{
    const CL::SongLog song = SongWithMarkers({480, 960});
    const std::vector<std::pair<unsigned, unsigned>> cases = {
        {0, 0}, {480, 0}, {481, 480}, {960, 480}, {961, 960}, {100000, 960},
    };
    for (const auto& [tick, expected] : cases)
        EXPECT_EQ(vesk_ext::get_previous_marker_time(tick, song), expected) << "tick " << tick;
}

// An empty song has its own error text, distinct from running out of markers, whereas the backward
// search still answers 0 however late the tick.
TEST(MarkerNavigation, SongWithoutMarkers)
{
    const CL::SongLog song = SongWithMarkers({});
    EXPECT_EQ(NextMarkerOrError(0, song), "no markers");
    EXPECT_EQ(vesk_ext::get_previous_marker_time(5000, song), 0u);
    // A marker error is a runtime error, so callers may catch it as one.
    EXPECT_THROW(vesk_ext::get_next_marker_time(0, song), std::runtime_error);
}

TEST(NavigationErrors, AreCopyableAndKeepTheirText)
{
    const vesk_ext::NoNextMarker original("no markers");
    vesk_ext::NoNextMarker copy = original;
    // Assigning over the copy must leave the original's text as it was.
    copy = vesk_ext::NoNextMarker("no next marker found");
    EXPECT_STREQ(original.what(), "no markers");
    EXPECT_STREQ(copy.what(), "no next marker found");
}

// Compares element lists by their written form, which needs no comparison operator on the element
// types.
template <class Sequence>
std::string Bytes(const Sequence& sequence)
{
    std::ostringstream out;
    sequence.WriteBinary(out);
    return out.str();
}

TEST(CopyTimeline, CopiesEveryElementListIntoAnIndependentTimeline)
{
    TL::Timeline source;
    TL::BarsBeats beat;
    beat.tick = 480;
    beat.set_bar_number("12A");
    beat.beat = 2;
    // Each list gets at least one element, because two empty lists would compare equal even if the
    // copy had left that list out.
    source.GetBarsBeats().push_back(beat);
    source.GetTempos().push_back(TL::Tempo{0, 500000});
    source.GetTempos().push_back(TL::Tempo{960, 400000});
    source.GetMeters().push_back(TL::Meter{0, 3, 4, 24, 8});
    source.GetKeys().push_back(TL::Key{0, 1, 2});
    source.GetPageNums().push_back(TL::PageNum{0, 7});

    TL::Timeline copy = vesk_ext::copy_timeline(source);
    EXPECT_EQ(Bytes(copy.GetBarsBeats()), Bytes(source.GetBarsBeats()));
    EXPECT_EQ(Bytes(copy.GetTempos()), Bytes(source.GetTempos()));
    EXPECT_EQ(Bytes(copy.GetMeters()), Bytes(source.GetMeters()));
    EXPECT_EQ(Bytes(copy.GetKeys()), Bytes(source.GetKeys()));
    EXPECT_EQ(Bytes(copy.GetPageNums()), Bytes(source.GetPageNums()));

    // Writing to the copy must not reach the source, which shows that the two share no tempo
    // elements.
    copy.GetTempos()[0].us_per_quarter = 1;
    EXPECT_EQ(source.GetTempos()[0].us_per_quarter, 500000u);
}

} // namespace
