#pragma once

#include <memory>
#include <string>

#include "playback_song.h"
#include "sequencer/mixer_state.h"
#include "show_control.h"

// Everything a change of song puts in place, built ahead of it. Putting it in place swaps it with
// what was loaded, which is left in the same object, so whoever holds the object afterwards
// releases the song that was replaced.
struct PreparedSong {
    std::string number;
    std::shared_ptr<PlaybackSong> playback;
    std::unique_ptr<ShowControl::SongMaterial> flow;
    sequencer::MixerState::Tracks tracks;
};
