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
    explicit TimeCodeConverter(const vesk_midi::ShowData& show);

    // std::out_of_range for a song the show does not have; std::invalid_argument for a
    // resolution of 0.
    void UpdateToNewSong(const std::string& song, unsigned ticksPerQuarter);
    // 0 before the first song.
    double ConvertTickIndexToSeconds(uint32_t tick) const;
    // (seconds at the tick, seconds at the song's end tick).
    std::pair<double, double> GetTimeCodeSecondsPair(uint32_t tick) const;

private:
    const vesk_midi::ShowData& show_;
    std::optional<vesk_midi::TempoMap> tempoMap_; // none before the first song
    double startSeconds_ = 0.0;
    uint32_t endTick_ = 0;
};
