/*
 * Tests how a SongLog stores its events: sorted by start tick within a kind, reached by event code
 * and index, and kept apart from the other kinds. Adding, replacing and removing go through the
 * same code and index scheme, so the tests follow how indexes move after each change. Caesuras
 * also have a filtered display list, which depends on a target value held outside the log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "vesk_core/caesura_targets.h"
#include "vesk_core/events.h"
#include "vesk_core/song_log.h"

namespace {

// Reduces a list to its ids, so that one comparison checks both order and content.
std::vector<std::string> Ids(const cmn::SequenceTemplate<CL::Cut>& cuts)
{
    std::vector<std::string> ids;
    for (const auto& cut : cuts) {
        ids.push_back(cut.EventId());
    }
    return ids;
}

// Cuts b and d share tick 100, a and c share 500. Within each pair the one added first must stay
// first.
TEST(SongLogTest, KeepsTickOrderAndInsertionOrderAtEqualTicks)
{
    CL::SongLog log("1");
    log.AddEvent(CL::Cut(500, 600, "a", 0));
    log.AddEvent(CL::Cut(100, 200, "b", 0));
    log.AddEvent(CL::Cut(500, 700, "c", 0));
    log.AddEvent(CL::Cut(100, 300, "d", 0));
    log.AddEvent(CL::Cut(0, 50, "e", 0));
    EXPECT_EQ(Ids(log.GetCuts()), (std::vector<std::string>{"e", "b", "d", "a", "c"}));

    // A moved event goes behind the others at its new tick; a value change stays in place.
    log.ReplaceEvent(66, 1, CL::Cut(500, 650, "b", 0));
    // Index 1 was b at tick 100. Its new tick, 500, is already taken by a and c, so it lands
    // behind them.
    EXPECT_EQ(Ids(log.GetCuts()), (std::vector<std::string>{"e", "d", "a", "c", "b"}));
    // Index 2 is now a. Its start is still 500, so only its end and int value change and it stays
    // ahead of c and b.
    log.ReplaceEvent(66, 2, CL::Cut(500, 610, "a", 1));
    EXPECT_EQ(Ids(log.GetCuts()), (std::vector<std::string>{"e", "d", "a", "c", "b"}));
    EXPECT_EQ(log.GetCuts()[2].int_value(), 1);

    log.RemoveEvent(66, 0);
    EXPECT_EQ(Ids(log.GetCuts()), (std::vector<std::string>{"d", "a", "c", "b"}));
}

TEST(SongLogTest, ChangingOneKindLeavesOtherKindsInPlace)
{
    CL::SongLog log("1");
    log.AddEvent(CL::Marker(0, "Top", "E1"));
    log.AddEvent(CL::Marker(960, "Verse", "E2"));
    // Holds the address of a stored marker. It stays valid only if the hundred cuts and the
    // removal below never move the markers.
    const CL::Marker* verse = &log.GetMarkers()[1];
    for (uint32_t i = 0; i < 100; ++i) {
        log.AddEvent(CL::Cut(i * 10, i * 10 + 5, "C" + std::to_string(i), 0));
    }
    log.RemoveEvent(66, 3);
    EXPECT_EQ(&log.GetMarkers()[1], verse);
    EXPECT_EQ(verse->value(), "Verse");
}

TEST(SongLogTest, GenericEventsAreStoredAsTheirKind)
{
    CL::SongLog log("1");
    const std::unique_ptr<cmn::VeskEvent> osc =
        std::make_unique<CL::Osc>(30, "E1", CL::OscProperties("/x", "N"));
    // The argument is seen only as a VeskEvent, so the log must pick the list from code() and
    // still keep the osc values.
    log.AddEvent(*osc);
    log.AddEvent(CL::Sfx(20, 0, "E2", CL::SfxProperties{"Bell"}));
    log.AddEvent(CL::Sfx(10, 90, "E3", CL::SfxProperties{"Wind"}, true));
    ASSERT_EQ(log.GetOscs().size(), 1u);
    EXPECT_TRUE(log.GetOscs()[0] == *osc);
    EXPECT_EQ(log.EventCount(81), 1u);
    EXPECT_EQ(log.EventCount(82), 1u);
    // Both sound effects are in one list, but an index counts only events of the code asked for.
    // E2 is therefore index 0 for 81, although E3 starts earlier.
    EXPECT_EQ(log.EventAt(81, 0).EventId(), "E2");
    EXPECT_EQ(log.EventAt(82, 0).EventId(), "E3");

    // A copy that is not of the stored class keeps its code and values.
    class Reported : public cmn::VeskEvent {
    public:
        uint8_t code() const override { return CL::Sfx::ambient_code; }
        uint32_t end() const override { return 80; }
        std::string EventId() const override { return "R1"; }
    };
    log.AddEvent(Reported());
    ASSERT_EQ(log.EventCount(82), 2u);
    // Reported does not override its start, and the base class's value sorts it ahead of E3 at
    // tick 10.
    EXPECT_EQ(log.EventAt(82, 0).EventId(), "R1");
    EXPECT_EQ(log.EventAt(82, 0).end(), 80u);
    log.RemoveEvent(82, 0);
    EXPECT_EQ(log.TotalEventCount(), 3u);

    // Three ways to be out of range: an index past the one plain sound effect, a code that belongs
    // to no event kind, and a known kind that has no events.
    EXPECT_THROW(log.EventAt(81, 1), std::out_of_range);
    EXPECT_THROW(log.EventCount(70), std::out_of_range);
    EXPECT_THROW(log.RemoveEvent(66, 0), std::out_of_range);
}

TEST(SongLogTest, FindEventGivesTheIndexEventAtTakesWithinTheCode)
{
    CL::SongLog log("1");
    log.AddEvent(CL::Sfx(10, 90, "A1", CL::SfxProperties{"Wind"}, true));
    log.AddEvent(CL::Sfx(20, 0, "P1", CL::SfxProperties{"Bell"}));
    log.AddEvent(CL::Sfx(30, 60, "A2", CL::SfxProperties{"Rain"}, true));
    log.AddEvent(CL::Sfx(40, 0, "P2", CL::SfxProperties{"Bell"}));
    log.AddEvent(CL::Marker(50, "Verse", "M1"));
    log.AddEvent(CL::Marker(5, "Intro", "M2"));
    // By tick the effects are A1, P1, A2, P2. P2 is fourth in the shared list but index 1 within
    // code 81, and that is the index FindEvent must give back for use with EventAt.
    for (uint8_t code : {uint8_t{81}, uint8_t{82}, uint8_t{69}}) {
        for (size_t index = 0; index < log.EventCount(code); ++index) {
            const std::string id = log.EventAt(code, index).EventId();
            EXPECT_EQ(log.FindEvent(code, [&](const cmn::VeskEvent& e) { return e.EventId() == id; }), index)
                << id;
        }
    }
    EXPECT_EQ(log.FindEvent(81, [](const cmn::VeskEvent& e) { return e.EventId() == "A1"; }), std::nullopt)
        << "an ambient sound effect is not found among the others";
    // An unknown code throws, unlike a search that matches nothing, which gives nullopt.
    EXPECT_THROW(log.FindEvent(70, [](const cmn::VeskEvent&) { return true; }), std::out_of_range);
}

TEST(SongLogTest, DisplayCaesurasLeaveOutTheIgnoredTarget)
{
    // Caesuras with this target are left out of the display list. The value belongs to the process
    // and not to a log, so the test sets it away from 7 again further down.
    CL::SetCaesuraIgnoredVersionTargetForTesting(7);
    CL::SongLog log("1");
    log.AddEvent(CL::Caesura(300, "E1", 7));
    log.AddEvent(CL::Caesura(100, "E2", 0));
    log.AddEvent(CL::Caesura(200, "E3", 8));
    log.AddEvent(CL::Caesura(100, "E4", 7));
    // Indexes here count all caesuras, shown or not. The order is E2, E4, E3, E1, so this removes
    // E4; E1 stays stored but hidden.
    log.RemoveEvent(78, 1);
    ASSERT_EQ(log.GetDisplayCaesurasRef().size(), 2u);
    EXPECT_EQ(log.GetDisplayCaesurasRef()[0].EventId(), "E2");
    EXPECT_EQ(log.GetDisplayCaesurasRef()[1].EventId(), "E3");

    // E1 moves from the ignored target 7 to 0 at the same tick, so the display list must gain it.
    log.ReplaceEvent(78, 2, CL::Caesura(300, "E1", 0));
    EXPECT_EQ(log.GetDisplayCaesurasRef().size(), 3u);
    log.RemoveEvent(78, 0);
    EXPECT_EQ(log.GetDisplayCaesurasRef().size(), 2u);
    CL::SetCaesuraIgnoredVersionTargetForTesting(0xFFFFFFFFu);
    EXPECT_EQ(CL::GetCaesuraIgnoredVersionTarget(), 0xFFFFFFFFu);
    CL::SetCaesuraVersionTarget(7);
    EXPECT_EQ(CL::GetCaesuraVersionTarget(), 7u);
    CL::SetCaesuraVersionTarget(0);
}

// The songs are numbered "1" and "2" yet compare equal, so the number takes no part in equality.
TEST(SongLogTest, EqualityComparesAttaccaAndEvents)
{
    CL::SongLog a("1");
    CL::SongLog b("2");
    EXPECT_TRUE(a == b);
    a.AddEvent(CL::Cut(1, 2, "E1", 0));
    EXPECT_FALSE(a == b);
    b.AddEvent(CL::Cut(1, 2, "E1", 0));
    EXPECT_TRUE(a == b);
    b.SetAttacca(1);
    EXPECT_FALSE(a == b);
}

} // namespace
