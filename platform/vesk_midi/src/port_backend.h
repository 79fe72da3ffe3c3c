#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vesk_midi/midi_message.h"

namespace vesk_midi {

// A message from an input; the receipt is released once the message has been handled.
struct ReceivedMessage {
    MidiMessage message;
    std::shared_ptr<void> receipt;
};
using MessageSink = std::function<void(ReceivedMessage)>;

// An open input; closing it (destruction) ends the calls of its sink.
class InputConnection {
public:
    virtual ~InputConnection();
};

class OutputConnection {
public:
    virtual ~OutputConnection();
    virtual void Send(const uint8_t* bytes, size_t size) = 0;
};

// Where port lists and connections come from. Sinks receive channel-voice messages only, on a
// thread of the backend.
class PortBackend {
public:
    virtual ~PortBackend();
    virtual std::vector<std::string> SourceNames() = 0;
    virtual std::vector<std::string> DestinationNames() = 0;
    // std::out_of_range beyond the list; nullptr when the port cannot be opened, after one line
    // on standard error.
    virtual std::unique_ptr<InputConnection> OpenSource(size_t index, MessageSink sink) = 0;
    virtual std::unique_ptr<OutputConnection> OpenDestination(size_t index) = 0;
    // True when the names listed are JACK port names.
    virtual bool ListsJackPorts();
};

// The virtual ports while they hold any, otherwise the machine's MIDI system.
PortBackend& CurrentPortBackend();

// The channel-voice message held in the bytes; nothing for system or incomplete messages.
std::optional<MidiMessage> ChannelVoiceMessage(const uint8_t* bytes, size_t size);

// Throws the std::out_of_range of an index beyond a port list.
void CheckSourceIndex(size_t index, size_t count);
void CheckDestinationIndex(size_t index, size_t count);

} // namespace vesk_midi
