#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sequencer/click_track.h"
#include "sequencer/midi_clock.h"
#include "sequencer/mixer_state.h"
#include "sequencer/song_events.h"
#include "sequencer/stretch_renderer.h"
#include "sequencer/tempo_map.h"
#include "vesk_core/show_data.h"

namespace CL {
class SongLog;
}

// What the playback loop needs of one song: its events, click, tempo map and beat clock, the renderer over
// them, the change log's transpositions and tempo scales, and the ticks at which a stretch has to
// stop: where a vamp, repeat or fermata ends (so the flow control can loop or expire it) and where
// a transposition or tempo scale starts or ends, and where an OSC cue lies.
class PlaybackSong {
public:
    // `songLog` may be null (a song the change log does not know): no click edits, no loops.
    PlaybackSong(const vesk_midi::SongData& song, const CL::SongLog* songLog,
                 const sequencer::MixerState& mixer);
    PlaybackSong(const PlaybackSong&) = delete;
    PlaybackSong& operator=(const PlaybackSong&) = delete;

    const std::string& Number() const { return number_; }
    uint32_t StartTick() const { return startTick_; }
    const sequencer::TempoMap& Tempo() const { return tempo_; }
    const sequencer::MidiClockGenerator& Clock() const { return clock_; }
    const sequencer::SongEvents& Events() const { return events_; }
    sequencer::StretchRenderer& Renderer() { return renderer_; }

    // The first stop after the tick; UINT32_MAX when none follows.
    uint32_t NextStopAfter(uint32_t tick) const;
    // The change log's transposition in half steps at the tick (0 outside every edit).
    int TranspositionAt(uint32_t tick) const;
    // The change log's tempo scale at the tick, within the playable 0.5 to 2.0 (1 outside every
    // edit).
    double TempoScaleAt(uint32_t tick) const;
    // Seconds of the song from its start tick (negative before it).
    double SecondsFromStart(uint32_t tick) const;

    struct SpanValue {
        uint32_t start;
        uint32_t end;
        double value;
    };

private:
    std::string number_;
    uint32_t startTick_;
    sequencer::TempoMap tempo_;
    sequencer::MidiClockGenerator clock_; // over tempo_, from the start tick
    sequencer::SongEvents events_;
    sequencer::ClickTrack click_;
    sequencer::StretchRenderer renderer_;
    std::vector<SpanValue> transpositions_; // by start
    std::vector<SpanValue> tempoScales_;    // by start
    std::vector<uint32_t> stops_;           // ascending, unique
};
