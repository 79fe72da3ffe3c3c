#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "sequencer/midi_sink.h"

// Plays to a JACK MIDI port through a JACK client of its own. Send is called Lead() ahead of the
// deadline; the message travels through a lock-free ring buffer to the process callback, which
// writes it in the period that holds the deadline, at the deadline's frame. Send runs on one
// thread at a time; DropPending may run beside it: a message sent meanwhile is dropped or goes out.
// Deleting it waits until what was sent has been written (a silence sent just before a close is
// heard), at most a few leads; never delete it on the playback thread.
class JackMidiOutput : public sequencer::MidiSink {
public:
    // Connects to the JACK port of that name. When that fails, one line goes to standard error
    // and the output drops everything.
    explicit JackMidiOutput(const std::string& destinationPort);
    ~JackMidiOutput() override;
    JackMidiOutput(const JackMidiOutput&) = delete;
    JackMidiOutput& operator=(const JackMidiOutput&) = delete;

    bool IsOpen() const;
    void Send(const uint8_t* bytes, size_t size, sequencer::PlaybackClock::time_point deadline) override;
    // Two periods: the process callback of the period holding the deadline starts up to a period
    // before it, and the playback thread may wake late.
    sequencer::PlaybackClock::duration Lead() const override;
    std::optional<sequencer::PlaybackClock::time_point> DropPending() override;

private:
    struct Header {
        int64_t deadlineNs; // on the playback clock
        uint32_t generation;
        uint32_t size;
    };

    bool Connect(const std::string& destinationPort);
    void Close();
    // Until the process callback has taken everything queued, or a few leads have passed.
    void AwaitQueueWritten() const;
    // The first trouble, once, on standard error.
    void Report(const std::string& what);
    bool Enqueue(const Header& header, const uint8_t* bytes);
    int Process(jack_nframes_t frames);
    void FollowBufferSize(jack_nframes_t frames);
    // The process thread runs at real-time priority when the server does.
    void TuneProcessThread();

    const std::string destination_;
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    jack_ringbuffer_t* queue_ = nullptr;
    std::atomic<bool> running_{false};
    std::atomic<bool> reported_{false};
    std::atomic<uint32_t> generation_{0};
    // The end of the period the callback works on or last worked on, on the playback clock.
    std::atomic<int64_t> sentUntilNs_{0};
    std::atomic<int64_t> leadNs_{0};
};
