#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sequencer/time_code.h"

class MidiTimeCodeController;

// MIDI time code as the controller's settings say at each call: on or off, at its frame rate.
class PlaybackTimeCode {
public:
    explicit PlaybackTimeCode(const MidiTimeCodeController& controller);

    bool IsActive() const;
    // The full-frame message for the position; call only while active.
    std::array<uint8_t, 10> FullFrame(double seconds);
    // The quarter frames due in [from, to) seconds; empty while off.
    void QuarterFrames(double fromSeconds, double toSeconds, std::vector<sequencer::QuarterFrame>& out);

private:
    sequencer::TimeCodeGenerator& Generator();

    const MidiTimeCodeController& controller_;
    std::unique_ptr<sequencer::TimeCodeGenerator> generator_;
};
