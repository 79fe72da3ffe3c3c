/*
 * Pins down the byte layout, the text forms and the lookup rules of the timeline types. The binary
 * tests build on the layout test: elements are written as their raw memory, so a moved field or a
 * stray padding byte would change the output. The remaining tests compare short texts, key names
 * and click values against tables worked out by hand.
 */
#include "vesk_core/timeline.h"

#include <cstddef>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The result may hold zero bytes, so expected strings are built with an explicit length; without
// it they would end at the first zero.
std::string Binary(const cmn::VESKSequence& s)
{
    std::ostringstream out;
    s.WriteBinary(out);
    return out.str();
}

TEST(TimelineLayout, FieldsSitWhereFilesExpectThem)
{
    EXPECT_EQ(offsetof(TL::BarsBeats, tick), 0u);
    EXPECT_EQ(offsetof(TL::BarsBeats, bar_label), 4u);
    EXPECT_EQ(offsetof(TL::BarsBeats, beat), 12u);
    EXPECT_EQ(offsetof(TL::Tempo, us_per_quarter), 4u);
    EXPECT_EQ(offsetof(TL::Meter, numerator), 4u);
    EXPECT_EQ(offsetof(TL::Meter, thirty_seconds_per_quarter), 7u);
    EXPECT_EQ(offsetof(TL::Key, mode), 4u);
    EXPECT_EQ(offsetof(TL::Key, signature), 6u);
    EXPECT_EQ(offsetof(TL::PageNum, page), 4u);

    // A default element must be 16 zero bytes, padding included, because padding is written out
    // with the fields.
    const TL::BarsBeats zero;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&zero), sizeof zero), std::string(16, '\0'));
}

TEST(TimelineSequenceBinary, WritesCodeCountAndRawElements)
{
    TL::TimelineSequence<TL::BarsBeats> bars;
    // An empty sequence still writes its code byte and a four-byte count.
    EXPECT_EQ(Binary(bars), std::string("\x01\0\0\0\0", 5));

    TL::BarsBeats b;
    // Four different bytes make the byte order visible: the low byte 0x04 comes first in the
    // output.
    b.tick = 0x01020304;
    b.set_bar_number("12a");
    b.beat = 2;
    bars.push_back(b);
    EXPECT_EQ(Binary(bars), std::string("\x01\x01\0\0\0"
                                        "\x04\x03\x02\x01"
                                        "12a\0\0\0\0\0"
                                        "\x02\0\0\0",
                                        21));

    TL::TimelineSequence<TL::Tempo> tempos;
    tempos.push_back({0, 500000});
    tempos.push_back({960, 400000});
    const std::string bytes = Binary(tempos);
    ASSERT_EQ(bytes.size(), 1u + 4u + 16u);
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x02\x02\0\0\0", 5));
    // Offset 13 skips the 5 bytes of code and count and the first 8-byte element. 960 is 0x3C0,
    // written C0 03 00 00, and 400000 is 0x61A80, written 80 1A 06 00.
    EXPECT_EQ(bytes.substr(13, 8), std::string("\xC0\x03\0\0\x80\x1A\x06\0", 8));
}

TEST(TimelineElements, TextForms)
{
    TL::BarsBeats b;
    b.set_bar_number("12a");
    b.beat = 3;
    EXPECT_EQ(b.as_string(), "12a.3");
    // The label field has room for eight characters, so ten are cut to eight, and a full label has
    // no terminating zero to rely on.
    b.set_bar_number("ABCDEFGHIJ");
    EXPECT_EQ(b.bar_number(), "ABCDEFGH");

    const TL::Meter sixEight{0, 6, 8, 36, 8};
    EXPECT_EQ(sixEight.as_string(), "6/8");

    const TL::Tempo t120{0, 500000};
    // The argument is the length of a beat in MIDI clocks, 24 to the quarter. 500000 microseconds
    // per quarter is 120 quarters a minute, hence 60 beats of 48 clocks.
    EXPECT_DOUBLE_EQ(t120.bpm(24), 120.0);
    EXPECT_DOUBLE_EQ(t120.bpm(48), 60.0);
    // The text counts quarters even in 6/8: with the meter's 36 clocks per beat it would read 80,
    // not 120.
    EXPECT_EQ(t120.as_string(sixEight), "120");
    EXPECT_EQ((TL::Tempo{0, 600000}).as_string(sixEight), "100");
    // A tempo of zero yields 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ((TL::Tempo{0, 0}).bpm(24), 0.0);
    EXPECT_TRUE(t120 != (TL::Tempo{0, 600000}));
    EXPECT_TRUE(t120 == (TL::Tempo{0, 500000}));

    // Mode comes before signature in the initializer, as in the layout: minor with three sharps.
    EXPECT_EQ((TL::Key{0, 1, 3}).as_string(), "F#m");
}

TEST(Keys, NamesFromSignatureAndMode)
{
    struct Case {
        int16_t sharps;
        uint16_t mode;
        const char* name;
    };
    // Negative counts are flats and reach the function as unsigned 16-bit values, so -3 is passed
    // as 65533. Counts outside -7 to 7 and modes above 1 give an empty name.
    const Case cases[] = {{0, 0, "C"},  {-3, 0, "Eb"}, {3, 1, "F#m"}, {-7, 0, "Cb"}, {7, 1, "A#m"},
                          {0, 1, "Am"}, {-1, 1, "Dm"}, {8, 0, ""},    {-8, 1, ""},   {0, 2, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Keys::keyNameFromSig(static_cast<uint16_t>(c.sharps), c.mode), c.name)
            << c.sharps << "/" << c.mode;
}

TEST(Timeline, AllowedClickValuesFollowTheMeterInEffect)
{
    TL::Timeline t;
    EXPECT_THAT(t.GetAllowedClickValuesAtTickIndex(0), IsEmpty());

    // The last field is the number of thirty-seconds per quarter. The expected lists keep those
    // candidates for which value * 8 divides evenly by it: all 15 for 8, the even ones for 16, the
    // multiples of 7 for 7, and none for 0.
    t.GetMeters().push_back({10, 4, 4, 24, 8});
    t.GetMeters().push_back({100, 4, 4, 24, 16});
    t.GetMeters().push_back({200, 4, 4, 24, 7});
    t.GetMeters().push_back({300, 4, 4, 24, 0});

    // No meter applies before the first one at tick 10. A meter holds from its own tick up to the
    // next, so 99 still follows the first and 100 already the second.
    EXPECT_THAT(t.GetAllowedClickValuesAtTickIndex(5), IsEmpty());
    EXPECT_THAT(t.GetAllowedClickValuesAtTickIndex(10),
                ElementsAre(1, 2, 3, 4, 6, 7, 8, 12, 14, 16, 24, 28, 30, 31, 32));
    EXPECT_EQ(t.GetAllowedClickValuesAtTickIndex(99).size(), 15u);
    EXPECT_THAT(t.GetAllowedClickValuesAtTickIndex(100), ElementsAre(2, 4, 6, 8, 12, 14, 16, 24, 28, 30, 32));
    EXPECT_THAT(t.GetAllowedClickValuesAtTickIndex(250), ElementsAre(7, 14, 28));
    EXPECT_THAT(t.GetAllowedClickValuesAtTickIndex(300), IsEmpty());
}

TEST(Timeline, DetailedTextIndentsTheSequences)
{
    TL::Timeline t;
    t.title = "Overture";
    t.length = 96;
    t.audio_end = 96;
    t.GetTempos().push_back({0, 500000});

    std::ostringstream out;
    t.WriteStringDetailed(out, 1);
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "\tTimeline(title=Overture, start=0, end=96, audio_start=0, audio_end=96)");
    std::getline(lines, line);
    // A sequence without elements still prints its heading, and each level is indented one tab
    // deeper than its parent.
    EXPECT_EQ(line, "\t\tSequence(code=0x1, event count = 0)");
    std::getline(lines, line);
    EXPECT_EQ(line, "\t\tSequence(code=0x2, event count = 1)");
    std::getline(lines, line);
    EXPECT_EQ(line, "\t\t\tTempo(tick=0, us_per_quarter=500000)");

    std::ostringstream viaBuffer;
    kit::CoutBuffer buffer(viaBuffer);
    t.WriteStringDetailed(buffer, 1);
    // The text must have reached the stream while the buffer object is still alive, as nothing
    // flushes or destroys it before this check.
    EXPECT_EQ(viaBuffer.str(), out.str());
}

} // namespace
