#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "vesk_midi/midi_message.h"

// The connection to one MIDI input. Incoming channel-voice messages are handed, in arrival order,
// to the message handler on the dispatcher's own input thread.
class MidiMessageDispatcher {
public:
    using MessageHandler = std::function<void(const vesk_midi::MidiMessage&)>;

    MidiMessageDispatcher();
    // Disconnects and joins the input thread; on the input thread itself (from the handler) the
    // thread ends once the handler has returned.
    ~MidiMessageDispatcher();
    MidiMessageDispatcher(const MidiMessageDispatcher&) = delete;
    MidiMessageDispatcher& operator=(const MidiMessageDispatcher&) = delete;

    // Connects input `index` of GetNonVeskMidiSources(), replacing the current connection.
    // std::out_of_range when there is no such input; nothing changes then. An input that cannot
    // be opened is reported on standard error and the current connection stays.
    void ConnectSource(uint8_t index);
    // Idempotent; messages not yet handled are dropped.
    void Disconnect();
    // Index of the connected input; 0 when none.
    uint8_t GetPortIndex() const;
    bool GetIsConnected() const;

    // Replaces the handler. Returns once a call of the previous handler running on another
    // thread has ended. Exceptions from the handler are logged and the thread goes on.
    void SetMessageHandler(MessageHandler handler);

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};
