#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "vesk_midi/tempo_map.h"

namespace vesk_midi {
class ShowData;
}

// Seconds of the current song from its start tick, along its tempo map (ticks before the start
// count negative; the user's tempo scale plays no part). The owner serialises calls.
class TimeCodeConverter {
public:
    // What the conversion needs of one song.
    struct Song {
        vesk_midi::TempoMap tempoMap;
        double startSeconds = 0.0;
        uint32_t endTick = 0;
    };

    explicit TimeCodeConverter(const vesk_midi::ShowData& show);

    // std::out_of_range for a song the show does not have; std::invalid_argument for a
    // resolution of 0.
    Song MakeSong(const std::string& song, unsigned ticksPerQuarter) const;
    // MakeSong, then SwapSong.
    void UpdateToNewSong(const std::string& song, unsigned ticksPerQuarter);
    // Takes the song in, leaving the one held so far (none before the first) in `song`.
    void SwapSong(std::optional<Song>& song);
    // 0 before the first song.
    double ConvertTickIndexToSeconds(uint32_t tick) const;
    // (seconds at the tick, seconds at the song's end tick).
    std::pair<double, double> GetTimeCodeSecondsPair(uint32_t tick) const;

private:
    const vesk_midi::ShowData& show_;
    std::optional<Song> song_; // none before the first song
};
