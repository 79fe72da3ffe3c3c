#pragma once

#include <string>

// Keys of notify::callbackDispatcher.
namespace notify::names {

// Learned MIDI remote commands (payload unused).
inline const std::string midiCommandPlay = "midiCommandPlay";
inline const std::string midiCommandPause = "midiCommandPause";
inline const std::string midiCommandStop = "midiCommandStop";
inline const std::string midiCommandNextSong = "midiCommandNextSong";
inline const std::string midiCommandPreviousSong = "midiCommandPreviousSong";
inline const std::string midiCommandNextMarker = "midiCommandNextMarker";
inline const std::string midiCommandPreviousMarker = "midiCommandPreviousMarker";
inline const std::string midiCommandContinue = "midiCommandContinue";

// Playback (payloads: uint32_t* end of the cut; none; double* tempo).
inline const std::string internal_cut = "internal_cut";
inline const std::string stopped_at_end_of_song = "stopped_at_end_of_song";
inline const std::string reportTargetTempo = "reportTargetTempo";

// Editing (payloads: bool*; bool*; none; int* row; int* row; marker tick and playing flag;
// cmn::VeskEvent*; none).
inline const std::string editModelChangeLogNeedsSave = "editModelChangeLogNeedsSave";
inline const std::string editModelChangeLogNeedsUpload = "editModelChangeLogNeedsUpload";
inline const std::string editModelUpdatedSelectedVeskEvent = "editModelUpdatedSelectedVeskEvent";
inline const std::string EVT_CHANGE_LOG_PANEL_SELECTED = "EVT_CHANGE_LOG_PANEL_SELECTED";
inline const std::string EVT_MARKER_PANEL_SELECTED = "EVT_MARKER_PANEL_SELECTED";
inline const std::string editControllerMarkerListSelected = "editControllerMarkerListSelected";
inline const std::string veskEventWidgetSelected = "veskEventWidgetSelected";
inline const std::string editControllerShowEditor = "editControllerShowEditor";

} // namespace notify::names
