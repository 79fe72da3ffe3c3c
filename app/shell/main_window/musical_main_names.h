/*
 * Gathers the text by which C++ reaches the QML window: plain names for properties, full
 * signatures for signals and functions. The controller looks these up at run time, so a name
 * changed on one side only still compiles and fails at the lookup. Three arrays repeat the
 * window's properties, signals and functions so that code can walk through each group. The names
 * of the child object and its signals stand apart from those arrays.
 */
#pragma once

// The names MusicalMain.qml offers its controllers: properties, signals and functions of the
// window, and the object names of its children. The controller and the window's contract test
// both read them from here. Signals and functions are normalized signatures.

#include <array>

namespace vesk::qt::musical_main {

// ---- Properties --------------------------------------------------------------------------------
// Set once from the product's switches.
inline constexpr char showAlbumArtImage[] = "showAlbumArtImage";
inline constexpr char showFade[] = "showFade";
inline constexpr char showMixer[] = "showMixer";
inline constexpr char showScore[] = "showScore";
inline constexpr char oscEnable[] = "oscEnable";
inline constexpr char cornerLogoSource[] = "cornerLogoSource";
inline constexpr char title[] = "title";
inline constexpr char albumArtImageUrl[] = "albumArtImageUrl";
inline constexpr char albumArtImageControl[] = "albumArtImageControl";
inline constexpr char marginSize[] = "marginSize";
// The panels and popups their own controllers wrap.
inline constexpr char aboutWindow[] = "aboutWindow";
inline constexpr char menu[] = "menu";
inline constexpr char scoreControl[] = "scoreControl";
// Holds the timeline object itself: ZoomTimeline_ reads this property as a QObject pointer and
// invokes the zoom functions on it.
inline constexpr char timelineControl[] = "timelineControl";
inline constexpr char timelineEditControl[] = "timelineEditControl";
inline constexpr char editPanelControl[] = "editPanelControl";
inline constexpr char mixerControl[] = "mixerControl";
inline constexpr char statusBannerControl[] = "statusBannerControl";
// The status banner's values.
inline constexpr char flowControlLabel[] = "flowControlLabel";
// Written as text, not as a number: FlowControlWritesOf sends the count as a string, or an empty
// string when there is no count.
inline constexpr char flowControlValue[] = "flowControlValue";
// Receives a hex colour string such as "#6e3493", picked from the label by FlowControlColor.
inline constexpr char flowControlBackgroundColor[] = "flowControlBackgroundColor";
inline constexpr char key[] = "key";
inline constexpr char tempo[] = "tempo";
inline constexpr char meter[] = "meter";
// Receives the report's integer as decimal text, so a value of -2 arrives as "-2".
inline constexpr char transpose[] = "transpose";
inline constexpr char tempoScale[] = "tempoScale";
// Comes from the same report as measure: BannerWritesOf cuts both out of one BarBeat text, so they
// change together.
inline constexpr char beat[] = "beat";
inline constexpr char measure[] = "measure";
inline constexpr char songTitle[] = "songTitle";
// Receives a fractional number, the report's value divided by 1000: 75500 becomes 75.5.
inline constexpr char volumeLevelPercent[] = "volumeLevelPercent";
inline constexpr char highlightContinueButton[] = "highlightContinueButton";

// The element type is deduced as const char* and the size from the list, so entries point at the
// constants above. A new property constant has to be added here by hand; the compiler does not
// notice one left out.
inline constexpr std::array properties{
    showAlbumArtImage,
    showFade,
    showMixer,
    showScore,
    oscEnable,
    cornerLogoSource,
    title,
    albumArtImageUrl,
    albumArtImageControl,
    marginSize,
    aboutWindow,
    menu,
    scoreControl,
    timelineControl,
    timelineEditControl,
    editPanelControl,
    mixerControl,
    statusBannerControl,
    flowControlLabel,
    flowControlValue,
    flowControlBackgroundColor,
    key,
    tempo,
    meter,
    transpose,
    tempoScale,
    beat,
    measure,
    songTitle,
    volumeLevelPercent,
    highlightContinueButton,
};

// ---- Signals the window sends ------------------------------------------------------------------
inline constexpr char playSignal[] = "play()";
inline constexpr char stopSignal[] = "stop()";
inline constexpr char pauseSignal[] = "pause()";
// The argument types are part of the lookup text, so a signal declared with another parameter type
// is not found under this signature.
inline constexpr char fadeSignal[] = "fade(int)";
inline constexpr char continueFlowSignal[] = "continueFlow()";
inline constexpr char nextSongSignal[] = "nextSong()";
inline constexpr char prevSongSignal[] = "prevSong()";
// The bar travels as text; JumpToBar_ passes it to the player as a std::string without parsing it.
inline constexpr char jumpToBarSignal[] = "jumpToBar(QString)";
inline constexpr char changelogManagerOpenedSignal[] = "changelogManagerOpened()";
inline constexpr char outputPathsOpenedSignal[] = "outputPathsOpened()";
// This signature is that of Qt Quick's own window signal, hence the C++ event pointer among
// otherwise simple argument types.
inline constexpr char closingSignal[] = "closing(QQuickCloseEvent*)";
inline constexpr char caesuraButtonPressedSignal[] = "caesuraButtonPressed(int)";
inline constexpr char markerButtonPressedSignal[] = "markerButtonPressed(int)";
inline constexpr char oscButtonPressedSignal[] = "oscButtonPressed(int)";
// No space after the comma: that is the normalized form Qt's meta-object stores, and code
// comparing the text directly depends on it.
inline constexpr char skipButtonPressedSignal[] = "skipButtonPressed(int,int)";
inline constexpr char vampButtonPressedSignal[] = "vampButtonPressed(int,int)";
inline constexpr char cutButtonPressedSignal[] = "cutButtonPressed(int,int)";
inline constexpr char transposeButtonPressedSignal[] = "transposeButtonPressed(int,int)";
inline constexpr char tempoButtonPressedSignal[] = "tempoButtonPressed(int,int)";
inline constexpr char repeatButtonPressedSignal[] = "repeatButtonPressed(int,int)";
inline constexpr char clickButtonPressedSignal[] = "clickButtonPressed(int,int)";

// ---- Signals the controller raises on the window -----------------------------------------------
inline constexpr char playStartedSignal[] = "playStarted()";
inline constexpr char stoppedSignal[] = "stopped()";
inline constexpr char pausedSignal[] = "paused()";
inline constexpr char fadingSignal[] = "fading()";
// Carries a bool, as does the JumpToBarResult signal that JumpToBar_ emits with the outcome of
// SeekToBar.
inline constexpr char jumpToBarResultSignal[] = "jumpToBarResult(bool)";
inline constexpr char setAdminPermissionSignal[] = "setAdminPermission(bool)";

// Covers both directions, the signals the window sends and those raised on it, because each must
// exist on the window for a lookup to succeed.
inline constexpr std::array signalSignatures{
    playSignal,
    stopSignal,
    pauseSignal,
    fadeSignal,
    continueFlowSignal,
    nextSongSignal,
    prevSongSignal,
    jumpToBarSignal,
    changelogManagerOpenedSignal,
    outputPathsOpenedSignal,
    closingSignal,
    caesuraButtonPressedSignal,
    markerButtonPressedSignal,
    oscButtonPressedSignal,
    skipButtonPressedSignal,
    vampButtonPressedSignal,
    cutButtonPressedSignal,
    transposeButtonPressedSignal,
    tempoButtonPressedSignal,
    repeatButtonPressedSignal,
    clickButtonPressedSignal,
    playStartedSignal,
    stoppedSignal,
    pausedSignal,
    fadingSignal,
    jumpToBarResultSignal,
    setAdminPermissionSignal,
};

// ---- Functions of the window, and of its timeline and status banner ----------------------------
inline constexpr char startJumpToBarFunction[] = "startJumpToBar()";
inline constexpr char getSelectionStartFunction[] = "getSelectionStart()";
inline constexpr char getSelectionEndFunction[] = "getSelectionEnd()";
// An untyped parameter of a QML function appears as QVariant in the meta-object, so a lookup with
// int would fail, and callers have to wrap the value in a QVariant.
inline constexpr char setSelectionStartFunction[] = "setSelectionStart(QVariant)";
inline constexpr char setSelectionEndFunction[] = "setSelectionEnd(QVariant)";

// Lists signatures with their parentheses. The timeline's zoom functions are not among them; the
// transport code keeps those as bare names.
inline constexpr std::array functionSignatures{
    startJumpToBarFunction,    getSelectionStartFunction, getSelectionEndFunction,
    setSelectionStartFunction, setSelectionEndFunction,
};

// ---- Children found by object name, and their signals ------------------------------------------
inline constexpr char editBarObject[] = "editBar";
// A signal despite its name. It is left out of signalSignatures because it belongs to a child
// object, not to the window.
inline constexpr char saveButtonSignal[] = "saveButton()";
inline constexpr char shareButtonSignal[] = "shareButton()";

} // namespace vesk::qt::musical_main
