/*
 * Turns times in seconds into MIDI time code: quarter-frame messages for a span, or one full-frame
 * message for a moment. Both number frames from time zero and have LabelOfFrame turn the number
 * into hours, minutes, seconds and frames. A span includes its start and excludes its end, so
 * spans that meet yield each message once.
 */
#include "sequencer/time_code.h"

#include <cmath>

namespace sequencer {

namespace {

constexpr uint8_t kQuarterFrameStatus = 0xF1;
constexpr int kQuarterFramesPerFrame = 4;
constexpr int kPiecesPerPosition = 8; // a position is spread over two frames
constexpr uint32_t kHoursPerDay = 24;

// 29.97 drop frame: labels 00 and 01 are skipped at the start of every minute but each tenth.
constexpr uint64_t kDropFramesPerTenMinutes = 17982;
constexpr uint64_t kDropFramesPerMinute = 1798;
constexpr uint64_t kDroppedPerMinute = 2;

// Tolerance for times that fall on a frame boundary but come out a hair below it.
constexpr double kFrameTolerance = 1e-7;

double FramesPerSecond(FrameRate rate)
{
    switch (rate) {
    case FR_24:
        return 24.0;
    case FR_25:
        return 25.0;
    case FR_2997_DROP:
        return 30000.0 / 1001.0;
    case FR_30:
        return 30.0;
    }
    return 25.0;
}

uint32_t NominalFramesPerSecond(FrameRate rate)
{
    return rate == FR_2997_DROP ? 30u : static_cast<uint32_t>(FramesPerSecond(rate));
}

} // namespace

// The speed is computed from rate_, not from the argument, so an unknown rate falls back to 25 in
// both; rate_ must therefore be initialised first.
TimeCodeGenerator::TimeCodeGenerator(FrameRate rate)
    : rate_(IsValidFrameRate(rate) ? rate : FR_25)
    , quarterFramesPerSecond_(FramesPerSecond(rate_) * kQuarterFramesPerFrame)
{
}

TimeCodeLabel TimeCodeGenerator::LabelOfFrame(uint64_t frameIndex) const
{
    uint64_t labelIndex = frameIndex;
    if (rate_ == FR_2997_DROP) {
        const uint64_t tens = frameIndex / kDropFramesPerTenMinutes;
        const uint64_t rest = frameIndex % kDropFramesPerTenMinutes;
        // Each full ten minutes skips 18 labels: frame 17982 becomes 18000, which reads
        // 00:10:00:00.
        labelIndex += 9 * kDroppedPerMinute * tens;
        // The first minute of ten has 1800 frames and the others 1798, hence the shift by two.
        // Frame 1799 stays 00:00:59:29, while frame 1800 becomes 1802, or 00:01:00:02. The guard
        // keeps the unsigned subtraction from wrapping for a rest of 0 or 1.
        if (rest >= kDroppedPerMinute)
            labelIndex += kDroppedPerMinute * ((rest - kDroppedPerMinute) / kDropFramesPerMinute);
    }
    const uint64_t perSecond = NominalFramesPerSecond(rate_);
    const uint64_t totalSeconds = labelIndex / perSecond;
    return {static_cast<uint8_t>(totalSeconds / 3600 % kHoursPerDay),
            static_cast<uint8_t>(totalSeconds / 60 % 60), static_cast<uint8_t>(totalSeconds % 60),
            static_cast<uint8_t>(labelIndex % perSecond)};
}

void TimeCodeGenerator::QuarterFrames(double fromSeconds, double toSeconds,
                                      std::vector<QuarterFrame>& out) const
{
    out.clear();
    const auto secondsOf = [this](uint64_t q) { return q / quarterFramesPerSecond_; };
    // Written as negated comparisons so that NaN on either side also ends here.
    if (!std::isfinite(toSeconds) || !(toSeconds > 0.0) || !(toSeconds > fromSeconds))
        return;
    // Starts one below the estimate in case the product was rounded up; the loop then climbs to
    // the first message not before the start. Above one second the product is at least 96, so
    // subtracting one cannot wrap.
    uint64_t q = fromSeconds > 1.0 ? static_cast<uint64_t>(fromSeconds * quarterFramesPerSecond_) - 1 : 0;
    while (secondsOf(q) < fromSeconds)
        ++q;
    for (; secondsOf(q) < toSeconds; ++q) {
        const uint64_t piece = q % kPiecesPerPosition;
        // All eight pieces carry the label of the frame on which piece 0 falls: q = 13 is piece 5
        // of the position at frame 2.
        const TimeCodeLabel label =
            LabelOfFrame(q / kPiecesPerPosition * (kPiecesPerPosition / kQuarterFramesPerFrame));
        const uint8_t fields[kPiecesPerPosition / 2] = {label.frames, label.seconds, label.minutes,
                                                        label.hours};
        // Even pieces carry the low four bits, odd ones the high: minute 37 (0x25) gives 5 in
        // piece 4 and 2 in piece 5.
        uint8_t nibble = piece % 2 == 0 ? fields[piece / 2] & 0x0F : fields[piece / 2] >> 4;
        // Hours stay below 24, so their high part is a single bit, which leaves room for the rate
        // above it.
        if (piece == kPiecesPerPosition - 1)
            nibble = static_cast<uint8_t>((rate_ << 1) | (label.hours >> 4));
        out.push_back({secondsOf(q), {kQuarterFrameStatus, static_cast<uint8_t>(piece << 4 | nibble)}});
    }
}

std::vector<QuarterFrame> TimeCodeGenerator::QuarterFrames(double fromSeconds, double toSeconds) const
{
    std::vector<QuarterFrame> frames;
    QuarterFrames(fromSeconds, toSeconds, frames);
    return frames;
}

std::array<uint8_t, 10> TimeCodeGenerator::FullFrame(double seconds) const
{
    const double frames = seconds * FramesPerSecond(rate_) + kFrameTolerance;
    // Times before zero give the label of frame 0.
    const TimeCodeLabel label = LabelOfFrame(frames > 0.0 ? static_cast<uint64_t>(frames) : 0);
    return {0xF0,          0x7F,          0x7F,
            0x01,          0x01,          static_cast<uint8_t>(rate_ << 5 | label.hours),
            label.minutes, label.seconds, label.frames,
            0xF7};
}

} // namespace sequencer
