#pragma once

#include "song_envelope.h"
#include "vesk_core/midi_file.h"
#include "vesk_core/timeline.h"

namespace vesk_midi::showdata {

// Upper bounds on a song's and a whole show's beats, so a hostile end tick cannot exhaust memory
// or time; a real show has a few tens of thousands.
constexpr size_t kMaxBeatsPerSong = 1000000;
constexpr size_t kMaxBeatsPerShow = 2000000;

// A song's timeline is built in two steps, so that a show's beats can be counted before any is
// laid out. std::runtime_error on invalid data.

// The song's range, audio range and tempo, meter and key meta events of all tracks merged by tick
// (a later one at the same tick wins), 120 bpm and 4/4 at tick 0 unless given.
TL::Timeline BuildTimelineFrame(const SongEnvelope& song, const MidiFile& midi);

// How many beats the frame's meters lay out below its end; more than kMaxBeatsPerSong fail.
size_t CountBeats(const TL::Timeline& frame, uint16_t ticksPerQuarter);

// Adds one element per beat below the end tick, the bar labels and the pages.
void CompleteTimeline(TL::Timeline& frame, const SongEnvelope& song, uint16_t ticksPerQuarter);

} // namespace vesk_midi::showdata
