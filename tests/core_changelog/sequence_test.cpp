/*
 * Checks how an EventSequence describes itself as text, to a standard stream and to a
 * kit::CoutBuffer, how it writes its binary form, and that copying it copies the elements. Cuts
 * stand for a kind with a name, and a small local type for one without.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "vesk_core/events.h"
#include "vesk_core/sequence.h"

namespace {

// An element whose code has no name in the event-name table.
struct Unnamed {
    static const uint8_t evt_code = 0x7A;
    int n = 0;
    // The text forms are written to both kinds of output, so an element type offers both
    // overloads.
    void WriteString(std::ostream& os) const { os << "unnamed " << n; }
    void WriteString(kit::CoutBuffer& b) const { b << "unnamed " << n; }
};

CL::EventSequence<CL::Cut> TwoCuts()
{
    CL::EventSequence<CL::Cut> cuts;
    cuts.push_back(CL::Cut(10, 20, "E1", 0));
    cuts.push_back(CL::Cut(30, 40, "E2", 0));
    return cuts;
}

TEST(SequenceTest, SummaryNamesTheKindAndLeavesTheStreamInDecimal)
{
    const auto cuts = TwoCuts();
    std::ostringstream os;
    cuts.WriteString(os);
    // The code is printed in hexadecimal. If the stream were left in that mode, 255 would come out
    // as ff.
    os << ' ' << 255;
    EXPECT_EQ(os.str(), "CutSequence(code=0x42, event count = 2) 255");

    std::ostringstream unnamed;
    // A code without a name falls back to plain "Sequence", and an empty sequence still prints its
    // count.
    CL::EventSequence<Unnamed>().WriteString(unnamed);
    EXPECT_EQ(unnamed.str(), "Sequence(code=0x7a, event count = 0)");

    std::ostringstream captured;
    kit::CoutBuffer buffer(captured);
    cuts.WriteString(buffer);
    buffer << ' ' << 255 << kit::endl;
    EXPECT_EQ(captured.str(), "CutSequence(code=0x42, event count = 2) 255\n");
}

TEST(SequenceTest, DetailedListingIndentsEachElementOneTabDeeper)
{
    const auto cuts = TwoCuts();
    std::ostringstream e1;
    std::ostringstream e2;
    // The expected element text comes from the elements themselves, so this test fixes the layout
    // and not the wording of a cut.
    cuts[0].WriteString(e1);
    cuts[1].WriteString(e2);
    const std::string header = "CutSequence(code=0x42, event count = 2)";

    std::ostringstream flat;
    cuts.WriteStringDetailed(flat, 0);
    EXPECT_EQ(flat.str(), header + "\n\t" + e1.str() + "\n\t" + e2.str() + "\n");

    std::ostringstream captured;
    kit::CoutBuffer buffer(captured);
    // The level counts tabs before the header: 2 gives two tabs there and three before each
    // element.
    cuts.WriteStringDetailed(buffer, 2);
    EXPECT_EQ(captured.str(), "\t\t" + header + "\n\t\t\t" + e1.str() + "\n\t\t\t" + e2.str() + "\n");
}

TEST(SequenceTest, BinaryFormIsCodeAndLittleEndianCount)
{
    std::ostringstream empty;
    CL::EventSequence<CL::Cut>().WriteBinary(empty);
    // One code byte and a four-byte count, with no elements. The length is explicit because the
    // expected text contains NUL bytes.
    EXPECT_EQ(empty.str(), std::string("\x42\0\0\0\0", 5));

    CL::EventSequence<Unnamed> many;
    // 0x10203 has a different value in each of its lower three bytes, so a wrong byte order shows:
    // it must be written as 03 02 01 00.
    many.elements().resize(0x10203);
    std::ostringstream os;
    many.WriteBinary(os);
    EXPECT_EQ(os.str(), std::string("\x7a\x03\x02\x01\x00", 5));
}

TEST(SequenceTest, CopiesAreElementWise)
{
    auto cuts = TwoCuts();
    const CL::EventSequence<CL::Cut> copy = cuts;
    // Changes the original after the copy was taken; the copy must still start at 10.
    cuts[0].set_start(0);
    EXPECT_EQ(copy[0].start(), 10u);
    EXPECT_EQ(copy.EventCount(), 2u);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.code(), 66);
}

} // namespace
