#pragma once

#include <cstdint>

#include "platform_testing/show_builder.h"

// One song at 180 bpm in 4/4 with a 32nd note on every one of the 16 channels all the way
// through, lasting at least `seconds`.
vesk::fixtures::ShowBuilder DenseShow(double seconds);
