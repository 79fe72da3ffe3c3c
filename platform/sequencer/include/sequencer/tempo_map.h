#pragma once

#include "vesk_midi/tempo_map.h"

namespace sequencer {

// The one tempo integral of the system; the time-code converter uses it too.
using vesk_midi::TempoMap;

} // namespace sequencer
