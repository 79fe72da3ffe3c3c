#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sequencer/click_track.h"
#include "sequencer/mixer_state.h"
#include "sequencer/song_events.h"
#include "sequencer/stretch_renderer.h"
#include "sequencer/tempo_map.h"
#include "vesk_core/show_data.h"

namespace CL {
class SongLog;
}

// What the playback loop needs of one song: its events, click and tempo map, the renderer over
// them, and the ticks at which a vamp, repeat or fermata of the change log ends (the loop ends at
// which a stretch has to stop so the flow control can loop or expire the event).
class PlaybackSong {
public:
    // `songLog` may be null (a song the change log does not know): no click edits, no loops.
    PlaybackSong(const vesk_midi::SongData& song, const CL::SongLog* songLog, const sequencer::MixerState& mixer);
    PlaybackSong(const PlaybackSong&) = delete;
    PlaybackSong& operator=(const PlaybackSong&) = delete;

    const std::string& Number() const { return number_; }
    uint32_t StartTick() const { return startTick_; }
    const sequencer::TempoMap& Tempo() const { return tempo_; }
    const sequencer::SongEvents& Events() const { return events_; }
    sequencer::StretchRenderer& Renderer() { return renderer_; }

    // The first loop end after the tick; UINT32_MAX when none follows.
    uint32_t NextLoopEndAfter(uint32_t tick) const;
    bool IsLoopEnd(uint32_t tick) const;
    // Seconds of the song from its start tick (negative before it).
    double SecondsFromStart(uint32_t tick) const;

private:
    std::string number_;
    uint32_t startTick_;
    sequencer::TempoMap tempo_;
    sequencer::SongEvents events_;
    sequencer::ClickTrack click_;
    sequencer::StretchRenderer renderer_;
    std::vector<uint32_t> loopEnds_;  // ascending, unique
};
