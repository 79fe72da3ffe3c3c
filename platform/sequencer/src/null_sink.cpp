/*
 * Reads none of its arguments, so any pointer or size will do.
 */
#include "sequencer/null_sink.h"

namespace sequencer {

void NullSink::Send(const uint8_t*, size_t, PlaybackClock::time_point) {}

} // namespace sequencer
