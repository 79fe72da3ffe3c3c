#pragma once

// Names in MixerView.qml that MixerControllerKX uses.

#include <QObject>

namespace vesk::qt::MixerViewNames {

inline constexpr char kMixerModel[] = "mixerModel";
inline constexpr char kClickVolumeControlValueScaledDb[] = "clickVolumeControlValueScaledDb";

// Signals, as connect and QSignalSpy take them.
inline const char* const kClickVolumeSet = SIGNAL(clickVolumeSet(double));
inline const char* const kTempoScaleSet = SIGNAL(tempoScaleSet(double));
inline const char* const kTransposeSet = SIGNAL(transposeSet(double));
inline const char* const kResetMixerClicked = SIGNAL(resetMixerClicked());

} // namespace vesk::qt::MixerViewNames
