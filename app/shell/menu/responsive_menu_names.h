/*
 * Holds the strings by which C++ reaches the menu: property and method names as character arrays,
 * signal signatures made with the SIGNAL macro. The compiler cannot compare them with the QML, so
 * a property or signal renamed there has to be renamed here too.
 */
#pragma once

// Names in ResponsiveMenu.qml that ResponsiveMenuController uses.

#include <QObject>

namespace vesk::qt::ResponsiveMenuNames {

// Plain character arrays, because Qt's property and invokeMethod calls take names as const char
// pointers.
inline constexpr char kAppName[] = "appName";
inline constexpr char kShowAudioManager[] = "showAudioManager";
inline constexpr char kOscEnabled[] = "oscEnabled";
inline constexpr char kSupportUrl[] = "supportUrl";
inline constexpr char kCanUndo[] = "canUndo";
inline constexpr char kCanRedo[] = "canRedo";
inline constexpr char kCanSave[] = "canSave";
inline constexpr char kCanShare[] = "canShare";
inline constexpr char kAboutWindow[] = "aboutWindow";
// A method of the object found under aboutWindow, called without arguments; not a property of the
// menu.
inline constexpr char kOpen[] = "open";

// Signals, as connect and QSignalSpy take them.
inline const char* const kAboutClicked = SIGNAL(aboutClicked());
// SIGNAL puts a code character before the signature, so these strings suit connect but not calls
// that expect a bare method name.
inline const char* const kMidiCommandsClicked = SIGNAL(midiCommandsClicked());
inline const char* const kOscManagerClicked = SIGNAL(oscManagerClicked());
inline const char* const kAudioManagerClicked = SIGNAL(audioManagerClicked());
inline const char* const kPlayPause = SIGNAL(playPause());
inline const char* const kStop = SIGNAL(stop());
inline const char* const kContinuePlay = SIGNAL(continuePlay());
inline const char* const kNextMarker = SIGNAL(nextMarker());
inline const char* const kPreviousMarker = SIGNAL(previousMarker());
inline const char* const kNextBar = SIGNAL(nextBar());
inline const char* const kPreviousBar = SIGNAL(previousBar());
inline const char* const kZoomIn = SIGNAL(zoomIn());
inline const char* const kZoomOut = SIGNAL(zoomOut());
inline const char* const kDeleteSelected = SIGNAL(deleteSelected());
inline const char* const kUndo = SIGNAL(undo());
inline const char* const kRedo = SIGNAL(redo());
inline const char* const kGetLatestLogClicked = SIGNAL(getLatestLogClicked());
inline const char* const kSaveClicked = SIGNAL(saveClicked());
inline const char* const kShareClicked = SIGNAL(shareClicked());
inline const char* const kSelectAll = SIGNAL(selectAll());

} // namespace vesk::qt::ResponsiveMenuNames
