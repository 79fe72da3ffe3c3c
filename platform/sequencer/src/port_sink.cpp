/*
 * Hands each message straight to the port and ignores the deadline: with the inherited lead of
 * zero, Send is called when the message is due.
 */
#include "sequencer/port_sink.h"

#include <iostream>
#include <stdexcept>

namespace sequencer {

PortSink::PortSink(unsigned destinationIndex)
{
    try {
        port_.Open(destinationIndex);
    } catch (const std::out_of_range& e) {
        std::cerr << "MIDI output: " << e.what() << "; playing silently" << std::endl;
    }
}

void PortSink::Send(const uint8_t* bytes, size_t size, PlaybackClock::time_point)
{
    port_.Send(bytes, size);
}

bool PortSink::IsOpen() const
{
    return port_.IsOpen();
}

} // namespace sequencer
