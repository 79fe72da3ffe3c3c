#pragma once

#include <functional>

#include "sequencer/midi_sink.h"

// The fade part of the output level: settled, or ramping linearly to a target on the playback
// clock. A ramp that replaces another drops the replaced one's completion.
class FadeGain {
public:
    using TimePoint = sequencer::PlaybackClock::time_point;

    enum class Kind {
        Out, // to 0; playback holds at the end
        To,  // to a level; playback goes on
    };

    // Ramps from the gain at `now` to `target` over `seconds` (non-finite or negative: 0).
    void Start(Kind kind, double target, double seconds, TimePoint now, std::function<void()> done);
    // Ends a running ramp where it stands; its completion is dropped.
    void Cancel(TimePoint now);
    // Drops any ramp and settles at the gain.
    void Settle(double gain);

    bool IsRamping() const { return ramping_; }
    Kind GetKind() const { return kind_; }
    double GainAt(TimePoint now) const;
    bool IsDoneAt(TimePoint now) const;
    // Settles at the target and returns the completion to call.
    std::function<void()> Finish();

private:
    double from_ = 1.0;
    double target_ = 1.0;
    double seconds_ = 0.0;
    TimePoint start_{};
    bool ramping_ = false;
    Kind kind_ = Kind::Out;
    std::function<void()> done_;
};
