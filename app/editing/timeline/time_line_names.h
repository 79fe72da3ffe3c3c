/*
 * String keys by which C++ reaches the timeline's QML item: its child items and values first, then
 * its signals. They are matched at run time, so a misspelt one still compiles.
 */
#pragma once

// Names in TimeLine.qml that TimelineController uses.

#include <QObject>

namespace vesk::qt::TimeLineNames {

inline constexpr char kBarsRegion[] = "barsRegion";
inline constexpr char kKeyMarkersBar[] = "keyMarkersBar";
inline constexpr char kTempoMarkersBar[] = "tempoMarkersBar";
inline constexpr char kMeterMarkersBar[] = "meterMarkersBar";
inline constexpr char kMarkersBar[] = "markersBar";
inline constexpr char kEditsBar[] = "editsBar";
inline constexpr char kEffectBar[] = "effectBar";
inline constexpr char kPlayheadItem[] = "playheadItem";
inline constexpr char kSelectionActive[] = "selectionActive";
inline constexpr char kSelectionStart[] = "selectionStart";
inline constexpr char kSelectionEnd[] = "selectionEnd";
inline constexpr char kViewScale[] = "viewScale";
inline constexpr char kBaseWidth[] = "baseWidth";
// Both edges of the view are read as whole units at view scale 1.0, the same units as the items'
// base positions.
inline constexpr char kViewStart[] = "viewStart";
inline constexpr char kViewEnd[] = "viewEnd";

// Signals, as connect and QSignalSpy take them.
inline const char* const kTimelineScaleChanged = SIGNAL(timelineScaleChanged(double, bool));
inline const char* const kTimelineClicked = SIGNAL(timelineClicked(int));
// Used as the receiving end of a connection: the controller's signal makes the QML item emit this
// one.
inline const char* const kSetViewStart = SIGNAL(setViewStart(int));
inline const char* const kViewEndChanged = SIGNAL(viewEndChanged());

} // namespace vesk::qt::TimeLineNames
