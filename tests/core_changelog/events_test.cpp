/*
 * Checks the event kinds of a change log through their common base class: codes, tick spans,
 * copying, equality and text output. A table with one sample of each tested kind drives the first
 * two tests, so behaviour shared by the kinds is checked the same way for all of them. The
 * remaining tests deal with values that belong to single kinds and with the edges of their ranges.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "vesk_core/events.h"

namespace {

// The samples start at tick 100 and carry the id E1; those given an end have it at 200. The tests
// rely on these numbers, so a new kind in the table must use them too.
struct KindCase {
    const char* name;
    std::function<std::unique_ptr<cmn::VeskEvent>()> make;
    // Saved logs identify an event's kind by this number, so changing one would make existing
    // files read differently.
    uint8_t code;
    // True for kinds that keep an end tick; the others sit on a single tick.
    bool paired;
};

std::vector<KindCase> AllKinds()
{
    return {
        {"vamp", [] { return std::make_unique<CL::Vamp>(100, 200, "E1", 3); }, 64, true},
        {"repeat", [] { return std::make_unique<CL::Repeat>(100, 200, "E1", 2); }, 65, true},
        {"cut", [] { return std::make_unique<CL::Cut>(100, 200, "E1", 0); }, 66, true},
        {"transpose", [] { return std::make_unique<CL::Transpose>(100, 200, "E1", -2); }, 67, true},
        {"tempo scale", [] { return std::make_unique<CL::TempoScale>(100, 200, "E1", 1.25); }, 68, true},
        {"marker", [] { return std::make_unique<CL::Marker>(100, "Intro", "E1"); }, 69, false},
        {"click", [] { return std::make_unique<CL::Click>(100, 200, "E1", 8); }, 76, true},
        {"fermata", [] { return std::make_unique<CL::Fermata>(100, 200, "E1", 0); }, 77, true},
        {"caesura", [] { return std::make_unique<CL::Caesura>(100, "E1", 5); }, 78, false},
        {"sfx", [] { return std::make_unique<CL::Sfx>(100, 200, "E1", CL::SfxProperties{"Bell"}); }, 81,
         false},
        {"ambient sfx",
         [] { return std::make_unique<CL::Sfx>(100, 200, "E1", CL::SfxProperties{"Wind"}, true); }, 82, true},
        {"osc", [] { return std::make_unique<CL::Osc>(100, "E1", CL::OscProperties("/go", "N1")); }, 83,
         false},
    };
}

TEST(EventsTest, CodesSpansAndSingleTickKinds)
{
    for (const KindCase& c : AllKinds()) {
        auto e = c.make();
        EXPECT_EQ(e->code(), c.code) << c.name;
        EXPECT_EQ(e->abs_time(), 100u) << c.name;
        EXPECT_EQ(e->start(), 100u) << c.name;
        EXPECT_EQ(e->IsPairedEvent(), c.paired) << c.name;
        // A single-tick kind reports 0 even if it was constructed with an end, as the plain sfx is
        // with 200.
        EXPECT_EQ(e->end(), c.paired ? 200u : 0u) << c.name;
        EXPECT_EQ(e->GetLengthTicks(), c.paired ? 100u : 0u) << c.name;

        // Setting an end later has no effect on single-tick kinds either.
        e->set_end(500);
        EXPECT_EQ(e->end(), c.paired ? 500u : 0u) << c.name;
        // start and abs_time are the same tick, so moving one moves the other.
        e->set_start(50);
        EXPECT_EQ(e->abs_time(), 50u) << c.name;
    }
}

TEST(EventsTest, CloneKeepsKindAndValueAndIsIndependent)
{
    for (const KindCase& c : AllKinds()) {
        const auto original = c.make();
        const auto copy = original->Clone();
        const auto shared = CL::CopyVeskEvent(*original);
        // typeid on a reference to a polymorphic object gives its actual kind, so a copy cut down
        // to the base class would be noticed.
        const cmn::VeskEvent& originalRef = *original;
        const cmn::VeskEvent& copyRef = *copy;
        const cmn::VeskEvent& sharedRef = *shared;
        EXPECT_EQ(typeid(copyRef), typeid(originalRef)) << c.name;
        EXPECT_EQ(typeid(sharedRef), typeid(originalRef)) << c.name;
        EXPECT_TRUE(*copy == *original) << c.name;
        EXPECT_TRUE(*shared == *original) << c.name;

        // Changing the copy must leave the original at tick 100.
        copy->set_start(101);
        EXPECT_FALSE(*copy == *original) << c.name;
        EXPECT_EQ(original->start(), 100u) << c.name;
    }
    // The source is a temporary that is gone after this statement, so the copy has to hold its own
    // OSC properties.
    const auto osc = CL::CopyVeskEvent(CL::Osc(5, "E9", CL::OscProperties("/a", "N")));
    ASSERT_NE(dynamic_cast<CL::Osc*>(osc.get()), nullptr);
    EXPECT_EQ(osc->osc_properties().Message(), "/a");
}

TEST(EventsTest, EqualityComparesEveryField)
{
    const CL::Vamp vamp(0, 960, "E1", 2);
    EXPECT_TRUE(vamp == CL::Vamp(0, 960, "E1", 2));
    EXPECT_FALSE(vamp == CL::Vamp(0, 960, "E1", 3));
    EXPECT_FALSE(vamp == CL::Vamp(0, 961, "E1", 2));
    EXPECT_FALSE(vamp == CL::Vamp(0, 960, "E2", 2));
    // The fields are all equal here; the kind alone makes the difference.
    EXPECT_FALSE(vamp == CL::Repeat(0, 960, "E1", 2));
    EXPECT_FALSE(CL::Marker(0, "A", "E1") == CL::Marker(0, "B", "E1"));
    EXPECT_FALSE(CL::Caesura(0, "E1", 1) == CL::Caesura(0, "E1", 2));
    EXPECT_FALSE(CL::Osc(0, "E1", CL::OscProperties("/a", "N1")) ==
                 CL::Osc(0, "E1", CL::OscProperties("/a", "N2")));
    EXPECT_FALSE(CL::Sfx(0, 0, "E1", CL::SfxProperties{"a"}) == CL::Sfx(0, 0, "E1", CL::SfxProperties{"b"}));
    // Both factors would print as "1.00", so equality has to use the number and not the text from
    // value().
    EXPECT_FALSE(CL::TempoScale(0, 9, "E1", 1.001) == CL::TempoScale(0, 9, "E1", 1.002));
}

TEST(EventsTest, KindSpecificValues)
{
    // The text has two decimals, with zeros filled in: 0.5 becomes "0.50".
    EXPECT_EQ(CL::TempoScale(0, 1, "", 1.05).value(), "1.05");
    EXPECT_EQ(CL::TempoScale(0, 1, "", 0.5).value(), "0.50");
    // Both ends belong to the range: 0.5 and 2.0 are accepted, 0.49 and 2.01 are not.
    EXPECT_TRUE(CL::TempoScale(0, 1, "", 0.5).ValueWithinRange());
    EXPECT_TRUE(CL::TempoScale(0, 1, "", 2.0).ValueWithinRange());
    EXPECT_FALSE(CL::TempoScale(0, 1, "", 0.49).ValueWithinRange());
    EXPECT_FALSE(CL::TempoScale(0, 1, "", 2.01).ValueWithinRange());

    // With the same argument, half the click value gives half the clocks: 8 gives 24 and 4 gives
    // 12. A zero on either side or a negative click value gives 0.
    EXPECT_EQ(CL::Click(0, 1, "", 8).ClocksPerClick(8), 24u);
    EXPECT_EQ(CL::Click(0, 1, "", 4).ClocksPerClick(8), 12u);
    EXPECT_EQ(CL::Click(0, 1, "", 8).ClocksPerClick(0), 0u);
    EXPECT_EQ(CL::Click(0, 1, "", 0).ClocksPerClick(8), 0u);
    EXPECT_EQ(CL::Click(0, 1, "", -8).ClocksPerClick(8), 0u);

    const CL::Marker marker(CL::Marker(240, "Chorus", "E4"));
    // The cast hides the kind, so this constructor has to take text, id and tick from the base
    // class alone.
    const CL::Marker fromBase(static_cast<const cmn::VeskEvent&>(marker));
    EXPECT_EQ(fromBase.value(), "Chorus");
    EXPECT_EQ(fromBase.EventId(), "E4");
    EXPECT_EQ(fromBase.abs_time(), 240u);

    EXPECT_EQ(CL::Caesura(7, "", 0).VersionTarget(), 0u);
    EXPECT_EQ(CL::Cut(7, 8, "", 0).VersionTarget(), 0u);
    // OSC properties can be asked of a kind that has none; they come back empty.
    EXPECT_TRUE(CL::Cut().osc_properties().Message().empty());
    EXPECT_EQ(CL::Cut().code(), 66);
}

TEST(EventsTest, InvertedPairHasNoLength)
{
    // The ticks are unsigned, so 100 minus 500 would wrap round to a huge length; an end before
    // the start gives 0 instead.
    EXPECT_EQ(CL::Cut(500, 100, "E1", 0).GetLengthTicks(), 0u);
}

TEST(EventsTest, WriteStringIsOneLineOnBothStreamKinds)
{
    const CL::Marker marker(240, "Chorus", "E4");
    std::ostringstream direct;
    marker.WriteString(direct);
    // Fields that a marker does not use are written as well, with 0, so the line has the same
    // layout for it as for kinds that fill them.
    EXPECT_EQ(direct.str(), "Marker id=\"E4\" start=240 end=0 int=0 float=0 value=\"Chorus\"");

    std::ostringstream captured;
    kit::CoutBuffer buffer(captured);
    marker.WriteString(buffer);
    // WriteString does not end the line itself, which is why the comparison below adds the "\n".
    buffer << kit::endl;
    EXPECT_EQ(captured.str(), direct.str() + "\n");
}

} // namespace
