#pragma once

#include <optional>
#include <vector>

#include "sfx/device_control_win32.h"

namespace vesk::audio {

// The list set through SetFakeOutputDevicesForTesting, if any.
std::optional<std::vector<AudioDevice>> FakeOutputDevices();

// Parses "id1=Name 1;id2=Name 2"; entries without "=", with an empty id or named
// "(default)" are skipped.
std::vector<AudioDevice> ParseOutputDeviceList(const std::string& text);

} // namespace vesk::audio
