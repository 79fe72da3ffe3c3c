/*
 * Derives the shaded stretches from three tick values, using signed 64-bit numbers so that a
 * difference can go below zero instead of wrapping.
 */
#include "timeline/audio_regions.h"

#include <algorithm>

namespace vesk::qt {

AudioRegions ComputeAudioRegions(uint32_t songLength, uint32_t audioEnd, uint32_t startTick,
                                 bool showAudioFadeRegion)
{
    const int64_t length = songLength;
    const int64_t end = audioEnd;
    AudioRegions regions;
    // With length 1000 and audio end 1200, fade is {1000, 200}; when fades are not shown, out
    // becomes {1200, 0} instead.
    if (end >= length && showAudioFadeRegion)
        regions.fade = {length, end - length};
    else
        regions.out = {end, std::max<int64_t>(length - end, 0)};
    regions.in = {0, startTick};
    return regions;
}

} // namespace vesk::qt
