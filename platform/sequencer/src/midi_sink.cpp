/*
 * Supplies the defaults for sinks that send at once: no lead, nothing pending.
 */
#include "sequencer/midi_sink.h"

namespace sequencer {

MidiSink::~MidiSink() = default;

PlaybackClock::duration MidiSink::Lead() const
{
    return PlaybackClock::duration::zero();
}

std::optional<PlaybackClock::time_point> MidiSink::DropPending()
{
    return std::nullopt;
}

} // namespace sequencer
