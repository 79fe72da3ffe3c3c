#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vesk_midi {

class OutputConnection;

// A MIDI output to one of the machine's destinations. Thread-safe.
class MidiOutputPort {
public:
    MidiOutputPort();
    virtual ~MidiOutputPort();
    MidiOutputPort(const MidiOutputPort&) = delete;
    MidiOutputPort& operator=(const MidiOutputPort&) = delete;

    // Opens destination `index` of GetNonVeskMidiDestinations() in place of the current one.
    // std::out_of_range when there is no such destination; nothing changes then. A destination
    // that cannot be opened is reported once on standard error; the port is closed then and
    // Open returns false.
    bool Open(unsigned index);
    void Close();
    bool IsOpen() const;

    // Sends one complete message; dropped while closed. A failing send is reported once on
    // standard error for the open destination.
    virtual void Send(const uint8_t* bytes, size_t size);

private:
    mutable std::mutex mutex_;
    std::unique_ptr<OutputConnection> connection_;
};

} // namespace vesk_midi
