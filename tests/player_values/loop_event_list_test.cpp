/*
 * Checks the ordered list of vamps, repeats and fermatas that playback loops over or holds on.
 * Events are inserted in any order, kept sorted, and either removed or only marked as canceled, in
 * which case they stay in the list but most queries pass over them. Many tests compare the whole
 * list as text: print_loops writes it to stdout, Listing captures that, and Events turns it into
 * short strings. These tests therefore depend on the printed format, which
 * ListingCountsCanceledEvents fixes exactly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "loop_event_list.h"
#include "vesk_core/events.h"

namespace {

constexpr unsigned char kVamp = CL::Vamp::evt_code;
constexpr unsigned char kRepeat = CL::Repeat::evt_code;
constexpr unsigned char kFermata = CL::Fermata::evt_code;

// The pass counts keep their defaults, which the listing test below shows as maxCount 0 and count
// 1.
LoopEvent Loop(unsigned char type, uint32_t start, uint32_t end, bool canceled = false)
{
    LoopEvent e;
    e.start = start;
    e.end = end;
    e.type = type;
    e.canceled = canceled;
    return e;
}

// The result of each insertion is ignored, so an event equal to an earlier one would be missing
// from the list without a failure here.
LoopEventList ListOf(const std::vector<LoopEvent>& events)
{
    LoopEventList list;
    for (const LoopEvent& e : events)
        list.InsertLoopEvent(e);
    return list;
}

// print_loops shows canceled events too, which the public queries mostly hide, so the tests can
// see the real contents.
std::string Listing(const LoopEventList& list)
{
    testing::internal::CaptureStdout();
    print_loops(list);
    return testing::internal::GetCapturedStdout();
}

// The listing's events as "<type> <start>-<end>", with " canceled" for canceled ones, front first.
std::vector<std::string> Events(const LoopEventList& list)
{
    std::vector<std::string> events;
    std::istringstream lines(Listing(list));
    std::string line;
    while (std::getline(lines, line)) {
        std::string type;
        unsigned start = 0, end = 0;
        int maxCount = 0, count = 0, canceled = 0;
        char name[32] = {};
        // A result of 6 means that every field was read, which skips the "Loops:" header and the
        // blank lines. The width 31 leaves room for the terminator in name[32]. If the printed
        // format changes, this pattern must change with it, or events vanish from the result.
        if (std::sscanf(line.c_str(),
                        "  type: %31[^,], start: %u, end: %u, maxCount = %d, count = %d, canceled = %d", name,
                        &start, &end, &maxCount, &count, &canceled) == 6)
            events.push_back(std::string(name) + " " + std::to_string(start) + "-" + std::to_string(end) +
                             (canceled ? " canceled" : ""));
    }
    return events;
}

TEST(LoopEvent, IsMadeFromAnEditOnItsFirstPass)
{
    const LoopEvent e(CL::Vamp(1000, 5000, "v1", 3));
    EXPECT_EQ(e.start, 1000u);
    EXPECT_EQ(e.end, 5000u);
    EXPECT_EQ(e.maxCount, 3);
    // The count starts at 1 because the first pass is already under way, while maxCount comes from
    // the edit's last argument.
    EXPECT_EQ(e.count, 1);
    EXPECT_EQ(e.type, kVamp);
    EXPECT_FALSE(e.canceled);
}

// Only type, start and end decide equality. InsertLoopEvent refuses equal events, so a loop on its
// third pass still blocks a fresh copy of itself.
TEST(LoopEvent, EqualityIgnoresPassesAndCancellation)
{
    LoopEvent b = Loop(kVamp, 1000, 5000, true);
    b.count = 3;
    b.maxCount = 4;
    const LoopEvent a = Loop(kVamp, 1000, 5000);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == Loop(kRepeat, 1000, 5000));
    EXPECT_FALSE(a == Loop(kVamp, 1000, 5001));
    EXPECT_FALSE(a == Loop(kVamp, 999, 5000));
}

// The name becomes part of the test's name, so it must be unique within the suite and made of
// letters and digits.
struct OrderCase {
    const char* name;
    std::vector<LoopEvent> inserted;
    std::vector<std::string> expected;
};

class LoopEventOrder : public testing::TestWithParam<OrderCase> {};

// Among events with the same end, the later start is the inner loop and comes first: 4000-6000
// goes before 2000-6000. With the same span as well, the order is Vamp, Repeat, Fermata, whatever
// the insertion order, and cancellation does not affect the place.
TEST_P(LoopEventOrder, KeepsEventsByEndThenInnerFirstThenType)
{
    EXPECT_EQ(Events(ListOf(GetParam().inserted)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Order, LoopEventOrder,
    testing::Values(OrderCase{"EarlierEndFirst",
                              {Loop(kRepeat, 0, 6000), Loop(kVamp, 1000, 5000)},
                              {"Vamp 1000-5000", "Repeat 0-6000"}},
                    OrderCase{"SameEndLaterStartFirst",
                              {Loop(kRepeat, 2000, 6000), Loop(kVamp, 4000, 6000)},
                              {"Vamp 4000-6000", "Repeat 2000-6000"}},
                    OrderCase{"SameSpanByType",
                              {Loop(kFermata, 0, 960), Loop(kRepeat, 0, 960), Loop(kVamp, 0, 960)},
                              {"Vamp 0-960", "Repeat 0-960", "Fermata 0-960"}},
                    OrderCase{
                        "CanceledEventsKeepTheirPlace",
                        {Loop(kVamp, 4000, 6000, true), Loop(kFermata, 100, 200), Loop(kRepeat, 2000, 6000)},
                        {"Fermata 100-200", "Vamp 4000-6000 canceled", "Repeat 2000-6000"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(LoopEventList, RefusesAnEqualEventEvenWhenCanceled)
{
    LoopEventList list;
    EXPECT_TRUE(list.InsertLoopEvent(Loop(kVamp, 1000, 5000)));
    EXPECT_FALSE(list.InsertLoopEvent(Loop(kVamp, 1000, 5000)));
    // Canceling only marks the vamp, so it still occupies its place and the same vamp is refused
    // again. The repeat over the same span differs in type and is accepted.
    list.CancelVamp();
    EXPECT_FALSE(list.InsertLoopEvent(Loop(kVamp, 1000, 5000)));
    EXPECT_TRUE(list.InsertLoopEvent(Loop(kRepeat, 1000, 5000)));
    EXPECT_EQ(Events(list), (std::vector<std::string>{"Vamp 1000-5000 canceled", "Repeat 1000-5000"}));
}

TEST(LoopEventList, QueriesSeeLiveEventsOnlyExceptTheRepeatTest)
{
    LoopEventList list = ListOf({Loop(kVamp, 0, 1000, true), Loop(kRepeat, 0, 2000, true)});
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetSize(), 0u);
    EXPECT_FALSE(list.GetHasVamp());
    EXPECT_FALSE(list.GetHasVampOrFermata());
    EXPECT_FALSE(list.HasVampOrRepeat());
    // GetHasRepeat is the exception: it answers true for the canceled repeat, while
    // HasVampOrRepeat ignores it.
    EXPECT_TRUE(list.GetHasRepeat());

    // A live fermata makes the list non-empty and counts for GetHasVampOrFermata, but not for
    // HasVampOrRepeat.
    list.InsertLoopEvent(Loop(kFermata, 0, 3000));
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.GetSize(), 1u);
    EXPECT_TRUE(list.GetHasVampOrFermata());
    EXPECT_FALSE(list.HasVampOrRepeat());
}

TEST(LoopEventList, GettersReturnTheFirstLiveEventOfTheirKindForUpdate)
{
    // The ends put the events in list order. The canceled vamp at 500 is passed over, and each
    // getter goes on to the first live event of its kind, so the three answers are 600, 700 and
    // 800.
    LoopEventList list = ListOf(
        {Loop(kVamp, 0, 500, true), Loop(kFermata, 0, 600), Loop(kRepeat, 0, 700), Loop(kVamp, 0, 800)});
    EXPECT_EQ(list.GetFirstLoopEvent().end, 600u);
    EXPECT_EQ(list.GetFirstVampOrRepeat().end, 700u);
    EXPECT_EQ(list.GetFirstVampLoopEvent().end, 800u);

    // The getter returns a reference into the list, so the new count is seen by the next call. A
    // returned copy would lose it.
    list.GetFirstVampLoopEvent().count = 2;
    EXPECT_EQ(list.GetFirstVampLoopEvent().count, 2);
}

TEST(LoopEventList, GettersRaiseTheirTextsWhenNothingLiveMatches)
{
    // The list is not empty, but both of its events are canceled, so each getter must act as if it
    // had found nothing.
    LoopEventList list = ListOf({Loop(kVamp, 0, 500, true), Loop(kFermata, 0, 600, true)});
    const std::vector<std::pair<std::function<void()>, std::string>> getters = {
        {[&] { list.GetFirstLoopEvent(); }, "LoopEventList is empty"},
        {[&] { list.GetFirstVampLoopEvent(); }, "LoopEventList does not have a vamp."},
        {[&] { list.GetFirstVampOrRepeat(); }, "LoopEventList does not have a vamp or repeat."},
    };
    for (const auto& [get, text] : getters) {
        try {
            get();
            // ADD_FAILURE records the failure without leaving the test, so the remaining getters
            // are still checked.
            ADD_FAILURE() << "no error for " << text;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
}

// apply is the call under test, and expected is the full listing afterwards, so an event removed
// or canceled by mistake shows up as well.
struct RemovalCase {
    const char* name;
    std::vector<LoopEvent> events;
    std::function<void(LoopEventList&)> apply;
    std::vector<std::string> expected;
};

class LoopEventRemoval : public testing::TestWithParam<RemovalCase> {};

TEST_P(LoopEventRemoval, RemovesExactlyTheNamedEvents)
{
    // The list is built afresh for each case, so the shared kMixed events are never changed by
    // apply.
    LoopEventList list = ListOf(GetParam().events);
    GetParam().apply(list);
    EXPECT_EQ(Events(list), GetParam().expected);
}

// In list order: a canceled vamp, a live repeat, a canceled fermata, a live vamp, a live fermata.
const std::vector<LoopEvent> kMixed = {Loop(kVamp, 1000, 2000, true), Loop(kRepeat, 500, 3000),
                                       Loop(kFermata, 2500, 4000, true), Loop(kVamp, 3000, 5000),
                                       Loop(kFermata, 4500, 6000)};

// The bounds are the delicate part. With 2000, the canceled vamp ending at 2000 goes and the
// canceled fermata ending at 4000 stays; with 1000, the vamp starting at 1000 stays and the
// fermata starting at 2500 goes. RemoveInactiveEvents(3000) works from the front and stops at the
// first event whose span holds 3000. It drops 2000-2500 and stops at 1000-4000; it keeps 3200-4000
// behind 2000-3500, although that has not begun; and it drops 1000-3000, because an end is outside
// its span.
INSTANTIATE_TEST_SUITE_P(
    Removals, LoopEventRemoval,
    testing::Values(
        RemovalCase{"CancelVampTakesTheFirstLiveVamp",
                    kMixed,
                    [](LoopEventList& l) { l.CancelVamp(); },
                    {"Vamp 1000-2000 canceled", "Repeat 500-3000", "Fermata 2500-4000 canceled",
                     "Vamp 3000-5000 canceled", "Fermata 4500-6000"}},
        RemovalCase{"CancelVampWithoutVamp",
                    {Loop(kRepeat, 0, 100)},
                    [](LoopEventList& l) { l.CancelVamp(); },
                    {"Repeat 0-100"}},
        RemovalCase{"Clear", kMixed, [](LoopEventList& l) { l.Clear(); }, {}},
        RemovalCase{"RemoveCanceledEvents",
                    kMixed,
                    [](LoopEventList& l) { l.RemoveCanceledEvents(); },
                    {"Repeat 500-3000", "Vamp 3000-5000", "Fermata 4500-6000"}},
        RemovalCase{"RemoveCanceledEventsEndingOnOrBefore",
                    kMixed,
                    [](LoopEventList& l) { l.RemoveCanceledEventsEndingOnOrBefore(2000); },
                    {"Repeat 500-3000", "Fermata 2500-4000 canceled", "Vamp 3000-5000", "Fermata 4500-6000"}},
        RemovalCase{"RemoveCanceledEventsStartingAfter",
                    kMixed,
                    [](LoopEventList& l) { l.RemoveCanceledEventsStartingAfter(1000); },
                    {"Vamp 1000-2000 canceled", "Repeat 500-3000", "Vamp 3000-5000", "Fermata 4500-6000"}},
        RemovalCase{"RemoveCanceledVamps",
                    kMixed,
                    [](LoopEventList& l) { l.RemoveCanceledVamps(); },
                    {"Repeat 500-3000", "Fermata 2500-4000 canceled", "Vamp 3000-5000", "Fermata 4500-6000"}},
        RemovalCase{"RemoveFermataTakesTheFirstEvenCanceled",
                    kMixed,
                    [](LoopEventList& l) { l.RemoveFermata(); },
                    {"Vamp 1000-2000 canceled", "Repeat 500-3000", "Vamp 3000-5000", "Fermata 4500-6000"}},
        RemovalCase{"RemoveVampDropsCanceledVampsAndTheFirstVamp",
                    kMixed,
                    [](LoopEventList& l) { l.RemoveVamp(); },
                    {"Repeat 500-3000", "Fermata 2500-4000 canceled", "Fermata 4500-6000"}},
        RemovalCase{"RemoveFirstLoopEventEvenCanceled",
                    kMixed,
                    [](LoopEventList& l) { l.RemoveFirstLoopEvent(); },
                    {"Repeat 500-3000", "Fermata 2500-4000 canceled", "Vamp 3000-5000", "Fermata 4500-6000"}},
        RemovalCase{
            "RemoveFirstLoopEventOnEmptyList", {}, [](LoopEventList& l) { l.RemoveFirstLoopEvent(); }, {}},
        RemovalCase{"RemoveInactiveEventsStopsAtAHoldingFront",
                    {Loop(kVamp, 2000, 2500), Loop(kRepeat, 1000, 4000)},
                    [](LoopEventList& l) { l.RemoveInactiveEvents(3000); },
                    {"Repeat 1000-4000"}},
        RemovalCase{"RemoveInactiveEventsOnlyFromTheFront",
                    {Loop(kVamp, 2000, 3500), Loop(kRepeat, 3200, 4000)},
                    [](LoopEventList& l) { l.RemoveInactiveEvents(3000); },
                    {"Vamp 2000-3500", "Repeat 3200-4000"}},
        RemovalCase{"RemoveInactiveEventsEndIsOutside",
                    {Loop(kVamp, 1000, 3000)},
                    [](LoopEventList& l) { l.RemoveInactiveEvents(3000); },
                    {}}),
    [](const testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST(LoopEventList, ListingCountsCanceledEvents)
{
    // The listing's size includes the canceled vamp, unlike GetSize, which counts live events.
    LoopEventList list = ListOf({Loop(kVamp, 1000, 5000, true)});
    LoopEvent repeat = Loop(kRepeat, 0, 6000);
    repeat.maxCount = 2;
    list.InsertLoopEvent(repeat);
    // Each event is followed by a blank line, and two more blank lines close the listing.
    EXPECT_EQ(Listing(list), "Loops: size=2\n"
                             "  type: Vamp, start: 1000, end: 5000, maxCount = 0, count = 1, canceled = 1\n"
                             "\n"
                             "  type: Repeat, start: 0, end: 6000, maxCount = 2, count = 1, canceled = 0\n"
                             "\n"
                             "\n"
                             "\n");
}

TEST(LoopEventList, CopiesAreIndependent)
{
    LoopEventList original = ListOf({Loop(kVamp, 0, 100)});
    LoopEventList copy = original;
    // The cancel must not reach the original through shared events. The assignment comes after it,
    // so assigned would show " canceled" if it did.
    copy.CancelVamp();
    LoopEventList assigned;
    assigned = original;
    // Clearing the source last shows that neither the copy nor the assigned list depends on its
    // storage.
    original.Clear();
    EXPECT_EQ(Events(copy), std::vector<std::string>{"Vamp 0-100 canceled"});
    EXPECT_EQ(Events(assigned), std::vector<std::string>{"Vamp 0-100"});
}

} // namespace
