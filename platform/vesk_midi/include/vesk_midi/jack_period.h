#pragma once

#include <jack/jack.h>

#include <chrono>
#include <cstdint>
#include <optional>

namespace vesk_midi {

// The JACK period a process callback is working on, placed on the steady clock (JACK keeps time
// on a clock of its own). Real-time safe.
class JackPeriod {
public:
    // The period of the running callback; none when JACK cannot tell its times.
    static std::optional<JackPeriod> Current(jack_client_t* client, jack_nframes_t frames);

    jack_nframes_t FirstFrame() const { return firstFrame_; }
    // Frames from the period's first frame to the time; negative for a time before it.
    double FramesUntil(std::chrono::steady_clock::time_point time) const;
    std::chrono::steady_clock::time_point TimeOfFrame(jack_nframes_t offset) const;

private:
    JackPeriod(jack_nframes_t firstFrame, int64_t startNs, double nsPerFrame)
        : firstFrame_(firstFrame)
        , startNs_(startNs)
        , nsPerFrame_(nsPerFrame)
    {
    }

    jack_nframes_t firstFrame_;
    int64_t startNs_; // of the first frame, on the steady clock
    double nsPerFrame_;
};

} // namespace vesk_midi
