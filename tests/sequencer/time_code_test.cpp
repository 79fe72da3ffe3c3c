/*
 * Checks the conversion of seconds into MIDI time code, both as timed quarter-frame messages and
 * as ten-byte full-frame messages. Decode joins eight consecutive quarter frames back into the
 * label and rate they carry, so the tests can compare whole labels instead of single nibbles. The
 * same rate table drives the test of one second and the test that splits a stretch into small
 * steps. The remaining tests pin down the edges: times below zero, the wrap after 24 hours, and
 * the numbers that drop-frame counting leaves out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sequencer/time_code.h"

namespace {

using sequencer::QuarterFrame;
using sequencer::TimeCodeGenerator;
using sequencer::TimeCodeLabel;

// The position eight quarter frames carry, and the rate code of the hour byte.
struct Decoded {
    TimeCodeLabel label;
    int rate;
};

// The pointer must have eight messages behind it, beginning with piece 0. A run that starts
// elsewhere fails the order check, but its nibbles are still stored by position.
Decoded Decode(const QuarterFrame* pieces)
{
    uint8_t nibbles[8];
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pieces[i].bytes[0], 0xF1);
        EXPECT_EQ(pieces[i].bytes[1] >> 4, i) << "piece order";
        nibbles[i] = pieces[i].bytes[1] & 0x0F;
    }
    // The low nibble comes first. If pieces 6 and 7 carry 1 and 2, the hour byte is 0x21: its low
    // five bits give hour 1, and the bits above them give rate code 1.
    const auto byte = [&](int i) { return static_cast<uint8_t>(nibbles[i] | (nibbles[i + 1] << 4)); };
    return {{static_cast<uint8_t>(byte(6) & 0x1F), byte(4), byte(2), byte(0)}, byte(6) >> 5};
}

// The numeric value of the rate is compared with the code in the message, so the enumerators have
// to match the codes sent.
struct RateCase {
    FrameRate rate;
    double framesPerSecond;
    size_t quarterFramesInOneSecond;
};

const RateCase kRates[] = {
    {FR_24, 24.0, 96},
    {FR_25, 25.0, 100},
    {FR_2997_DROP, 30000.0 / 1001.0, 120}, // 119.88 a second: the 120th starts at 0.9926 s
    {FR_30, 30.0, 120},
};

TEST(TimeCodeTest, QuarterFramesOfOneSecondAtEachRate)
{
    for (const RateCase& c : kRates) {
        const TimeCodeGenerator generator(c.rate);
        const std::vector<QuarterFrame> frames = generator.QuarterFrames(0.0, 1.0);
        ASSERT_EQ(frames.size(), c.quarterFramesInOneSecond) << int(c.rate);
        for (size_t q = 0; q < frames.size(); ++q)
            EXPECT_NEAR(frames[q].seconds, q / (4 * c.framesPerSecond), 1e-12);
        // Only whole runs of eight are decoded: at 25 frames a second the last 4 of the 100
        // messages are left over. A run spans two frames, so the one starting at index 16 carries
        // frame 16 / 4 = 4.
        for (size_t start = 0; start + 8 <= frames.size(); start += 8) {
            const Decoded decoded = Decode(&frames[start]);
            EXPECT_EQ(decoded.rate, int(c.rate));
            EXPECT_EQ(decoded.label, (TimeCodeLabel{0, 0, 0, static_cast<uint8_t>(start / 4)}))
                << "each run carries the even frame it starts on; rate " << int(c.rate);
        }
    }
}

TEST(TimeCodeTest, ConsecutiveStretchesGiveEachQuarterFrameOnce)
{
    for (const RateCase& c : kRates) {
        const TimeCodeGenerator generator(c.rate);
        // The two seconds straddle 3600 s, so the hour changes within the stretch.
        const std::vector<QuarterFrame> whole = generator.QuarterFrames(3599.5, 3601.5);
        std::vector<QuarterFrame> pieces;
        std::vector<QuarterFrame> stretch;
        // The end of one step and the start of the next come from the same expression and are the
        // same double, so no quarter frame can slip between them. At 24 frames a second a quarter
        // frame lasts about 10.4 ms, so some steps hold none. The call must replace what the
        // vector held, or earlier messages would be collected twice.
        for (int ms = 0; ms < 2000; ms += 10) {
            generator.QuarterFrames(3599.5 + ms / 1000.0, 3599.5 + (ms + 10) / 1000.0, stretch);
            pieces.insert(pieces.end(), stretch.begin(), stretch.end());
        }
        ASSERT_EQ(pieces.size(), whole.size()) << int(c.rate);
        for (size_t i = 0; i < whole.size(); ++i) {
            // Compared exactly: the time of a quarter frame must not depend on where its stretch
            // began.
            EXPECT_EQ(pieces[i].seconds, whole[i].seconds);
            EXPECT_EQ(pieces[i].bytes, whole[i].bytes);
        }
    }
}

TEST(TimeCodeTest, NothingBeforeZero)
{
    const TimeCodeGenerator generator(FR_25);
    // The end of a stretch is exclusive, so the quarter frame at 0.0 is not part of it.
    EXPECT_TRUE(generator.QuarterFrames(-1.0, 0.0).empty());
    // Quarter frames are 10 ms apart at this rate: those at 0 and 10 ms come before 15 ms, the one
    // at 20 ms does not.
    const std::vector<QuarterFrame> frames = generator.QuarterFrames(-1.0, 0.015);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].seconds, 0.0);
    EXPECT_EQ(generator.FullFrame(-3.0),
              (std::array<uint8_t, 10>{0xF0, 0x7F, 0x7F, 1, 1, 0x20, 0, 0, 0, 0xF7}));
}

TEST(TimeCodeTest, FullFrameAtAKnownTime)
{
    struct Case {
        FrameRate rate;
        double seconds;
        std::array<uint8_t, 10> message;
    };
    // The sixth byte is the rate code shifted left by five, plus the hours: 0x21 is code 1 with
    // hour 1. Part of a frame is cut off, not rounded: 59.99 s at 30 frames a second is frame
    // 1799.7, which gives second 59, frame 29.
    const Case cases[] = {
        {FR_25, 3723 + 4 / 25.0, {0xF0, 0x7F, 0x7F, 1, 1, 0x21, 2, 3, 4, 0xF7}},
        {FR_24, 1.5, {0xF0, 0x7F, 0x7F, 1, 1, 0x00, 0, 1, 12, 0xF7}},
        {FR_30, 59.99, {0xF0, 0x7F, 0x7F, 1, 1, 0x60, 0, 59, 29, 0xF7}},
        // Frame 1800 at 29.97 drop is the first of minute 1, labelled 00:01:00;02.
        {FR_2997_DROP, 1800 * 1001 / 30000.0, {0xF0, 0x7F, 0x7F, 1, 1, 0x40, 1, 0, 2, 0xF7}},
        {FR_25, 24 * 3600 + 1.0, {0xF0, 0x7F, 0x7F, 1, 1, 0x20, 0, 1, 0, 0xF7}}, // hours wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeCodeGenerator(c.rate).FullFrame(c.seconds), c.message)
            << int(c.rate) << " " << c.seconds;
}

TEST(TimeCodeTest, DropFrameNumbersAroundMinuteBoundaries)
{
    struct Case {
        uint64_t frame;
        TimeCodeLabel label;
    };
    // Each minute skips the numbers 0 and 1 unless it is a multiple of ten. Ten minutes therefore
    // hold 1800 + 9 * 1798 = 17982 frames, and an hour holds six times that, 107892.
    const Case cases[] = {
        {0, {0, 0, 0, 0}},      {1799, {0, 0, 59, 29}}, {1800, {0, 1, 0, 2}},    {1801, {0, 1, 0, 3}},
        {3597, {0, 1, 59, 29}}, {3598, {0, 2, 0, 2}},   {17981, {0, 9, 59, 29}}, {17982, {0, 10, 0, 0}},
        {17983, {0, 10, 0, 1}}, {19782, {0, 11, 0, 2}}, {107892, {1, 0, 0, 0}},
    };
    const TimeCodeGenerator generator(FR_2997_DROP);
    for (const Case& c : cases)
        EXPECT_EQ(generator.LabelOfFrame(c.frame), c.label) << c.frame;

    // The quarter frames starting at frame 1800 carry 00:01:00;02.
    const std::vector<QuarterFrame> frames =
        generator.QuarterFrames(1800 * 1001 / 30000.0 - 1e-6, 1802 * 1001 / 30000.0 - 1e-6);
    // Two frames make eight quarter frames. Both ends are moved back a microsecond, so rounding
    // can neither lose the first message nor let in the one at frame 1802.
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(Decode(frames.data()).label, (TimeCodeLabel{0, 1, 0, 2}));
}

} // namespace
