#pragma once

#include "song_envelope.h"
#include "vesk_core/midi_file.h"
#include "vesk_core/timeline.h"

namespace vesk_midi::showdata {

// Upper bound on a song's beats, so a hostile end tick cannot exhaust memory.
constexpr size_t kMaxBeatsPerSong = 1000000;

// The song's timeline: tempo, meter and key meta events of all tracks merged by tick (a later
// one at the same tick wins), 120 bpm and 4/4 at tick 0 unless given, one element per beat
// below the end tick, bar labels, pages and audio range. std::runtime_error on invalid data.
TL::Timeline BuildTimeline(const SongEnvelope& song, const MidiFile& midi);

} // namespace vesk_midi::showdata
