#pragma once

#include "platform_testing/show_builder.h"

namespace bench {

// Size of the synthetic show.
inline constexpr int kSongs = 40;
inline constexpr int kTracks = 16;
inline constexpr int kNotesPerSong = 20'000;
inline constexpr int kChangeLogEvents = 5'000;

// A show as large as the biggest productions: every song has meter, tempo and key changes,
// notes spread over all channels, and the change log holds events of every kind.
vesk::fixtures::ShowBuilder SyntheticShow();

// The song with the most ticks.
inline constexpr const char* kLongestSong = "40";

} // namespace bench
