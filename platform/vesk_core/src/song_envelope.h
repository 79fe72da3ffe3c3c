#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vesk_core/show_data.h"

namespace vesk_midi::showdata {

// Mixer settings of one channel as a show file gives them; missing fields come from the MIDI file.
struct TrackSettings {
    uint16_t channel = 0;
    std::optional<std::string> name;
    std::optional<bool> vocal;
    std::optional<uint8_t> volume;
    std::optional<uint8_t> pan;
    std::optional<uint8_t> program;
};

// One song of a show file, as written there, before its MIDI file is interpreted.
struct SongEnvelope {
    std::string number;
    std::string name;
    uint32_t start = 0;
    std::optional<uint32_t> end;
    std::vector<uint8_t> midi;
    std::vector<std::pair<uint32_t, uint32_t>> pages;        // tick, page
    std::vector<std::pair<uint32_t, std::string>> barLabels; // bar number, label
    ClickSettings click;
    std::optional<std::pair<uint32_t, uint32_t>> audio; // start, end
    std::vector<TrackSettings> tracks;
};

} // namespace vesk_midi::showdata
