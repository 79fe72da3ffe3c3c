/*
 * String keys under which C++ finds a QML item's members at run time; a spelling that matches
 * nothing in the QML still compiles.
 */
#pragma once

// Names in TimeBar.qml that BarController uses.

namespace vesk::qt::TimeBarNames {

inline constexpr char kBasePos[] = "basePos";
inline constexpr char kBarLabel[] = "barLabel";
inline constexpr char kIsBar[] = "isBar";
inline constexpr char kIsEndBar[] = "isEndBar";
inline constexpr char kShowLabel[] = "showLabel";
inline constexpr char kViewScale[] = "viewScale";
inline constexpr char kFadeInMethod[] = "fadeInMethod";
inline constexpr char kFadeOutMethod[] = "fadeOutMethod";
inline constexpr char kResetFade[] = "resetFade";

} // namespace vesk::qt::TimeBarNames
