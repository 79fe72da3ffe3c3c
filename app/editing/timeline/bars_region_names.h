/*
 * String keys for reaching members of a QML item by name from C++. They are matched at run time,
 * so a spelling that differs from the QML side still compiles.
 */
#pragma once

// Names in BarsRegion.qml that BarsBeatsViewController uses.

namespace vesk::qt::BarsRegionNames {

inline constexpr char kAudioFadeBoxControl[] = "audioFadeBoxControl";
inline constexpr char kAudioFadeRegionWidth[] = "audioFadeRegionWidth";
inline constexpr char kAudioFadeRegionPos[] = "audioFadeRegionPos";
inline constexpr char kAudioOutRegionWidth[] = "audioOutRegionWidth";
inline constexpr char kAudioOutRegionPos[] = "audioOutRegionPos";
inline constexpr char kAudioInRegionWidth[] = "audioInRegionWidth";
inline constexpr char kAudioInRegionPos[] = "audioInRegionPos";

} // namespace vesk::qt::BarsRegionNames
