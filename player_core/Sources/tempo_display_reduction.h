#pragma once

#include "vesk_core/timeline.h"

// Reduces the timeline's tempos for display: each bar keeps its first tempo and, when it has
// more, its last one, which is added once a tempo in a later bar is kept. A timeline without a
// complete bar keeps its tempos.
void ReduceTemposForDisplay(TL::Timeline& timeline);
