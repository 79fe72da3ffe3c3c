#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vesk_midi/frame_rate.h"

namespace sequencer {

// A time-code position: hours, minutes, seconds and frame as shown (drop-frame numbering at
// 29.97).
struct TimeCodeLabel {
    uint8_t hours;
    uint8_t minutes;
    uint8_t seconds;
    uint8_t frames;
    bool operator==(const TimeCodeLabel&) const = default;
};

// One quarter-frame message (F1 nn) and the time it is due at.
struct QuarterFrame {
    double seconds;
    std::array<uint8_t, 2> bytes;
};

// MIDI time code from seconds of the song: quarter-frame messages, four a frame, each run of
// eight starting on an even frame and carrying that frame's position (the hour byte holds the
// rate code), and the full-frame system-exclusive message. Times before 0 give no quarter frames
// and a full frame at 0; hours wrap after 24.
class TimeCodeGenerator {
public:
    explicit TimeCodeGenerator(FrameRate rate);

    FrameRate Rate() const { return rate_; }

    // The quarter frames due in [fromSeconds, toSeconds), in order; `out` is cleared first.
    void QuarterFrames(double fromSeconds, double toSeconds, std::vector<QuarterFrame>& out) const;
    std::vector<QuarterFrame> QuarterFrames(double fromSeconds, double toSeconds) const;

    // F0 7F 7F 01 01 hh mm ss ff F7 for the frame that holds `seconds`.
    std::array<uint8_t, 10> FullFrame(double seconds) const;

    // The position of frame `frameIndex` counted from 0.
    TimeCodeLabel LabelOfFrame(uint64_t frameIndex) const;

private:
    FrameRate rate_;
    double quarterFramesPerSecond_;
};

} // namespace sequencer
