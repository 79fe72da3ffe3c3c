#pragma once

#include <cstdint>

namespace vesk::qt {

// A shaded stretch of the bars lane, in ticks.
struct TickRegion {
    int64_t position = 0;
    int64_t width = 0;

    bool operator==(const TickRegion&) const = default;
};

// The bars lane's shading: before the song's start (`in`), from the end of the audio to the
// song's end when the audio stops early (`out`), and the audio running past the song's end
// (`fade`, only when the product shows it). A stretch with nothing to shade has width 0.
struct AudioRegions {
    TickRegion fade;
    TickRegion out;
    TickRegion in;

    bool operator==(const AudioRegions&) const = default;
};

AudioRegions ComputeAudioRegions(uint32_t songLength, uint32_t audioEnd, uint32_t startTick,
                                 bool showAudioFadeRegion);

} // namespace vesk::qt
