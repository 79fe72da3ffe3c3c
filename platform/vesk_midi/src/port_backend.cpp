/*
 * The backend for port lists and connections is chosen here, together with the message parsing and
 * index checks that backends can share.
 */
#include "port_backend.h"

#include <stdexcept>

#include "system_port_backend.h"
#include "virtual_port_registry.h"

namespace vesk_midi {

InputConnection::~InputConnection() = default;
OutputConnection::~OutputConnection() = default;
PortBackend::~PortBackend() = default;

bool PortBackend::ListsJackPorts()
{
    return false;
}

PortBackend& CurrentPortBackend()
{
    // The system backend is created on the first call, even when virtual ports are then returned.
    // The choice is made on every call, so an index is valid only for the backend that listed it.
    static SystemPortBackend system;
    VirtualPortRegistry& registry = VirtualPortRegistry::Instance();
    if (registry.HasPorts())
        return registry;
    return system;
}

std::optional<MidiMessage> ChannelVoiceMessage(const uint8_t* bytes, size_t size)
{
    if (size == 0 || bytes[0] < 0x80 || bytes[0] >= 0xF0)
        return std::nullopt;
    const uint8_t kind = bytes[0] & 0xF0;
    // Program change and channel pressure carry one data byte, the others two: 0xC5 needs 2 bytes
    // in all and 0x95 needs 3. Bytes beyond that are ignored.
    const size_t expected = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    if (size < expected)
        return std::nullopt;
    MidiMessage message;
    message.status = bytes[0];
    message.data1 = bytes[1] & 0x7F;
    message.data2 = expected == 3 ? (bytes[2] & 0x7F) : 0;
    return message;
}

void CheckSourceIndex(size_t index, size_t count)
{
    // With an empty list, every index throws.
    if (index >= count)
        throw std::out_of_range("MIDI source index " + std::to_string(index) + " does not exist");
}

void CheckDestinationIndex(size_t index, size_t count)
{
    if (index >= count)
        throw std::out_of_range("MIDI destination index " + std::to_string(index) + " does not exist");
}

} // namespace vesk_midi
