#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk_midi {

// One MIDI output port on a JACK client of its own: what Send queues goes out at the start of the
// next period. Send runs on one thread at a time; the process callback neither allocates nor
// locks. Its end waits up to a second for the queue to go out, then closes the client before it
// frees the queue, so no callback still running reads freed memory (RtMidi 5's JACK output frees
// its queue first, and a callback under way then crashes the program).
class JackMidiSender {
public:
    // Never starts a server.
    JackMidiSender(const std::string& clientName, const std::string& portName);
    ~JackMidiSender();
    JackMidiSender(const JackMidiSender&) = delete;
    JackMidiSender& operator=(const JackMidiSender&) = delete;

    // False without a server, or when the port could not be made.
    bool IsOpen() const { return active_; }
    // Connects the port to the input port of that full name ("client:port").
    bool ConnectTo(const std::string& destinationPort);
    // Queues one message; false when closed or when the queue is full.
    bool Send(const uint8_t* bytes, size_t size);

private:
    int Process(jack_nframes_t frames);
    void AwaitQueueSent() const;

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    jack_ringbuffer_t* queue_ = nullptr;
    bool active_ = false;
};

} // namespace vesk_midi
