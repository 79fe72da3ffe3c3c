/*
 * Decides which beat clock messages a receiver still needs. Restart chooses the opening messages,
 * Due lists the pulses from dueFrom_ on, Sent moves that tick past each pulse and Unsent moves it
 * back. Stop remembers the place for the next Restart.
 */
#include "playback_beat_clock.h"

#include <algorithm>

using sequencer::MidiClockGenerator;

namespace {

constexpr size_t kMostRestartMessages = 3; // Stop, song position, Continue

} // namespace

PlaybackBeatClock::PlaybackBeatClock()
{
    // Allocated once, not on the playback thread.
    messages_.reserve(kMostRestartMessages);
}

const std::vector<PlaybackBeatClock::Message>& PlaybackBeatClock::Restart(const MidiClockGenerator& clock,
                                                                          uint32_t pos)
{
    messages_.clear();
    if (running_)
        Add(MidiClockGenerator::kStop);
    // Tested first, so a clock that stopped at the origin gets a Start, not a Continue.
    if (pos <= clock.Origin()) {
        Add(MidiClockGenerator::kStart);
        dueFrom_ = clock.Origin();
    } else if (running_ || stoppedAt_ != pos) {
        const sequencer::ClockResume resume = clock.ResumeAt(pos);
        Add(resume.songPosition[0], resume.songPosition[1], resume.songPosition[2], 3);
        Add(MidiClockGenerator::kContinue);
        dueFrom_ = resume.tick;
    } else {
        // dueFrom_ stays as it was: the receiver's count goes on from the last pulse sent.
        Add(MidiClockGenerator::kContinue);
    }
    running_ = true;
    stoppedAt_.reset();
    return messages_;
}

bool PlaybackBeatClock::Stop(uint32_t pos)
{
    if (!running_)
        return false;
    running_ = false;
    stoppedAt_ = pos;
    return true;
}

void PlaybackBeatClock::ForgetPosition()
{
    stoppedAt_.reset();
}

void PlaybackBeatClock::Due(const MidiClockGenerator& clock, uint32_t from, uint32_t to,
                            std::vector<sequencer::ClockPulse>& out) const
{
    clock.Clocks(std::max(from, dueFrom_), to, out);
}

void PlaybackBeatClock::Sent(const uint8_t* bytes, size_t size, uint32_t tick)
{
    // A pulse sent at tick 480 makes 481 the first due tick, so a stretch beginning at 480 does
    // not repeat it.
    if (size == 1 && bytes[0] == MidiClockGenerator::kTimingClock)
        dueFrom_ = tick + 1;
}

void PlaybackBeatClock::Unsent(uint32_t tick)
{
    dueFrom_ = std::min(dueFrom_, tick);
}

void PlaybackBeatClock::Add(uint8_t status, uint8_t first, uint8_t second, uint8_t size)
{
    messages_.push_back({{status, first, second}, size});
}
