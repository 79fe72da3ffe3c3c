#pragma once

// Properties and signals of AudioManager.qml that AudioManagerController uses.

#include <QObject>

namespace vesk::qt::AudioManagerNames {

inline constexpr char kOutputDeviceModel[] = "outputDeviceModel";
inline constexpr char kOutputDeviceIndex[] = "outputDeviceIndex";
inline constexpr char kOutputVolume[] = "outputVolume";
inline constexpr char kOutputVolumeLinear[] = "outputVolumeLinear";

// Signals, as connect and QSignalSpy take them.
inline const char* const kOkay = SIGNAL(okay());

} // namespace vesk::qt::AudioManagerNames
