/*
 * One output connection is kept behind a mutex, so it can be opened, closed and sent to from
 * different threads.
 */
#include "vesk_midi/midi_output_port.h"

#include "port_backend.h"

namespace vesk_midi {

MidiOutputPort::MidiOutputPort() = default;

MidiOutputPort::~MidiOutputPort() = default;

bool MidiOutputPort::Open(unsigned index)
{
    std::unique_ptr<OutputConnection> opened = CurrentPortBackend().OpenDestination(index);
    std::lock_guard lock(mutex_);
    // A failed open also closes the previous connection, whereas an exception from a bad index
    // leaves it untouched.
    connection_ = std::move(opened);
    return connection_ != nullptr;
}

void MidiOutputPort::Close()
{
    std::lock_guard lock(mutex_);
    connection_.reset();
}

bool MidiOutputPort::IsOpen() const
{
    std::lock_guard lock(mutex_);
    return connection_ != nullptr;
}

void MidiOutputPort::Send(const uint8_t* bytes, size_t size)
{
    // Holding the lock keeps Close from destroying the connection during a send.
    std::lock_guard lock(mutex_);
    if (connection_ && size > 0)
        connection_->Send(bytes, size);
}

} // namespace vesk_midi
