#pragma once

#include <string>
#include <vector>

namespace vesk::audio {

struct AudioDevice {
    std::string name;
    std::string id;

    bool operator==(const AudioDevice&) const = default;
};

// Lists the machine's audio outputs, in a stable order. The list comes from the test setter when
// set, else from VESK_FAKE_AUDIO_OUTPUTS ("id1=Name 1;id2=Name 2"), else from ALSA's PCM device
// hints (see OutputDevicesFromHints); a machine without a sound card gives the empty list.
class DeviceControlWin32 {
public:
    DeviceControlWin32();
    ~DeviceControlWin32();

    std::vector<AudioDevice> GetOutputDevices();
};

void SetFakeOutputDevicesForTesting(std::vector<AudioDevice> devices);
// Forgets the list given to SetFakeOutputDevicesForTesting.
void ClearFakeOutputDevicesForTesting();

} // namespace vesk::audio
