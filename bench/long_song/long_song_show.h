#pragma once

#include <cstdint>

#include "platform_testing/show_builder.h"

namespace vesk::bench {

// One song in 4/4 at 120 of `bars` bars (480 ticks a quarter) with `editCount` edits, one every
// `ticksPerEdit` ticks and half as long: repeats, transpositions, markers, fermatas and tempo
// scales in turn. The second half of every edit's span is free for a new edit.
fixtures::ShowBuilder LongSongShow(uint32_t editCount, uint32_t ticksPerEdit, uint32_t bars);

} // namespace vesk::bench
