#pragma once

#include <cstdint>

#include "vesk_core/timeline.h"

// The beat at the tick; otherwise, with nearest, the nearer of the beats around it (the later
// one at equal distance), without nearest the beat before it. A tick before every beat gives
// the first beat, one after every beat the last. std::out_of_range for an empty sequence.
TL::BarsBeats FindBarBeat(const TL::TimelineSequence<TL::BarsBeats>& beats, uint32_t tick, bool nearest);

// Ticks strictly between the tick and the first later beat; 0 when no beat follows.
uint32_t TicksBeforeNextBeat(const TL::TimelineSequence<TL::BarsBeats>& beats, uint32_t tick);
