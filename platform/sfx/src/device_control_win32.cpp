/*
 * Chooses the source of the output list anew on each call, consulting a later source only when the
 * earlier ones are not set.
 */
#include "sfx/device_control_win32.h"

#include <cstdlib>

#include "alsa_device_hints.h"
#include "fake_output_devices.h"

namespace vesk::audio {

DeviceControlWin32::DeviceControlWin32() = default;
DeviceControlWin32::~DeviceControlWin32() = default;

std::vector<AudioDevice> DeviceControlWin32::GetOutputDevices()
{
    // A list that is set but empty still counts, and gives no devices.
    if (auto fake = FakeOutputDevices())
        return *fake;
    if (const char* fromEnvironment = std::getenv("VESK_FAKE_AUDIO_OUTPUTS"))
        return ParseOutputDeviceList(fromEnvironment);
    return OutputDevicesFromHints(ReadAlsaPcmHints());
}

} // namespace vesk::audio
