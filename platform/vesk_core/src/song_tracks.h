#pragma once

#include <vector>

#include "song_envelope.h"
#include "vesk_core/midi_file.h"
#include "vesk_core/show_data.h"

namespace vesk_midi::showdata {

// Every channel that plays notes or that the settings name, ascending, each with the settings'
// values, else the MIDI file's (track name, program and controllers 7 and 10 up to the first
// note), else defaults.
std::vector<TrackInfo> BuildTracks(const MidiFile& midi, const std::vector<TrackSettings>& settings);

} // namespace vesk_midi::showdata
