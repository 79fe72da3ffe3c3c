#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vesk_core/show_data.h"

namespace vesk_midi::showdata {

// A larger ".showdata" file is refused before it is read; a real show's MIDI files take far less.
constexpr std::uintmax_t kMaxFileSize = 256u << 20;

// Songs of a ".showdata" JSON text, in show order. Errors are std::runtime_error texts that
// start with source and name the song.
std::vector<SongData> ReadShowdata(const std::string& json, const std::string& source);

} // namespace vesk_midi::showdata
