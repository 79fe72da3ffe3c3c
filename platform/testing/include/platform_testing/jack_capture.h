#pragma once

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::fixtures {

// A JACK client with one MIDI input that keeps the messages arriving there, each with the frame
// it arrived at and that frame's moment on the steady clock. Its room is taken up front: the
// process callback neither allocates nor locks, and drops what does not fit.
class JackCapture {
public:
    struct Message {
        std::vector<uint8_t> bytes;
        jack_nframes_t frame;
        jack_nframes_t offsetInPeriod;
        std::chrono::steady_clock::time_point arrivedAt;
    };

    JackCapture(const std::string& clientName, size_t capacity);
    ~JackCapture();
    JackCapture(const JackCapture&) = delete;
    JackCapture& operator=(const JackCapture&) = delete;

    // False without a JACK server.
    bool Running() const { return client_ != nullptr; }
    // The full name of the input port, to connect to.
    std::string PortName() const;
    size_t Count() const { return count_.load(std::memory_order_acquire); }
    // Periods the server ran late so far: JACK may drop or repeat what such a period carried.
    int Xruns() const { return xruns_.load(); }
    // When the xruns were reported, the first ones that fit the room.
    std::vector<std::chrono::steady_clock::time_point> XrunTimes() const;
    // The messages that arrived so far, in order.
    std::vector<Message> Messages() const;

private:
    struct Slot {
        std::array<uint8_t, 16> bytes;  // longer messages are cut short
        uint8_t size;
        jack_nframes_t frame;
        jack_nframes_t offsetInPeriod;
        std::chrono::steady_clock::time_point arrivedAt;
    };
    int Process(jack_nframes_t frames);

    std::vector<Slot> slots_;
    std::atomic<size_t> count_{ 0 };
    std::atomic<int> xruns_{ 0 };
    std::array<std::chrono::steady_clock::time_point, 4096> xrunTimes_{};
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
};

}  // namespace vesk::fixtures
