#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sfx/device_control_win32.h"

namespace vesk::audio {

// One of ALSA's PCM device hints: its NAME, DESC and IOID fields, each absent when ALSA gives none.
struct DeviceHint {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> direction;
};

// The output devices among the hints, in their order: hints with a name, other than the discarding
// "null" device, whose direction is absent ("both") or "Output". The name is the id; the description, its
// lines joined by ", ", is the display name (the id when there is none). A device that would show as
// "(default)" is skipped.
std::vector<AudioDevice> OutputDevicesFromHints(const std::vector<DeviceHint>& hints);

} // namespace vesk::audio
