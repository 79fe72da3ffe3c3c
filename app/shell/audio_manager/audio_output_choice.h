#pragma once

// The rules of the audio settings window: the device list it shows, which entry stands for which
// device, and the volume in the slider's form. Entry 0 is "(default)", the player's default device
// (an empty id); entry i >= 1 is device i - 1.

#include <QStringList>

#include <string>
#include <vector>

#include "sfx/device_control_win32.h"

namespace vesk::qt {

// "(default)", then the devices' names in their order.
QStringList OutputDeviceEntries(const std::vector<audio::AudioDevice>& devices);
// The entry of the last device whose id equals `deviceId` byte for byte; 0 when none does.
int OutputDeviceEntryOf(const std::vector<audio::AudioDevice>& devices, const std::string& deviceId);
// The id of the device at that entry; empty for "(default)" and for an entry outside the list.
std::string OutputDeviceIdAt(const std::vector<audio::AudioDevice>& devices, int entry);

// The slider's position exp(dB / 25) of a linear volume.
double VolumeSliderPosition(double linearVolume);
// The linear volume the window hands back, with anything below 2e-5 taken as silence.
double ChosenLinearVolume(double linearVolumeFromWindow);

} // namespace vesk::qt
