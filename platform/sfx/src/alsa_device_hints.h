#pragma once

#include <vector>

#include "sfx/output_device_hints.h"

namespace vesk::audio {

// ALSA's PCM device hints over every card, in ALSA's order; empty when ALSA has none to give
// (no sound card, no configuration) or fails.
std::vector<DeviceHint> ReadAlsaPcmHints();

} // namespace vesk::audio
