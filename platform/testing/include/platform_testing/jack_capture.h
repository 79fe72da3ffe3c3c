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
// it arrived at and that frame's moment on the steady clock, twice: through the period mapping the
// player's JACK output also uses (`arrivedAt`), and on the capture's own (`capturedAt`: the frame
// turned into a time by JACK's jack_frames_to_time, placed on the steady clock by an offset read
// once at the start), so that an error of that mapping shows instead of cancelling out. Its room
// is taken up front: the process callback neither allocates nor locks, and drops what does not
// fit.
class JackCapture {
public:
    struct Message {
        std::vector<uint8_t> bytes;
        jack_nframes_t frame;
        jack_nframes_t offsetInPeriod;
        std::chrono::steady_clock::time_point arrivedAt;
        std::chrono::steady_clock::time_point capturedAt;
    };

    JackCapture(const std::string& clientName, size_t capacity);
    ~JackCapture();
    JackCapture(const JackCapture&) = delete;
    JackCapture& operator=(const JackCapture&) = delete;

    // False without a JACK server.
    bool Running() const { return client_ != nullptr; }
    // The full name of the input port, to connect to.
    std::string PortName() const;
    // One period of the server and its length in frames.
    std::chrono::duration<double, std::micro> Period() const;
    jack_nframes_t PeriodFrames() const;
    size_t Count() const { return count_.load(std::memory_order_acquire); }
    // Periods the server ran late so far: JACK may drop or repeat what such a period carried.
    int Xruns() const { return xruns_.load(); }
    // When the xruns were reported, the first ones that fit the room.
    std::vector<std::chrono::steady_clock::time_point> XrunTimes() const;
    // The messages that arrived from the index on, in order.
    std::vector<Message> Messages(size_t from = 0) const;

private:
    struct Slot {
        std::array<uint8_t, 16> bytes; // longer messages are cut short
        uint8_t size;
        jack_nframes_t frame;
        jack_nframes_t offsetInPeriod;
        std::chrono::steady_clock::time_point arrivedAt;
        std::chrono::steady_clock::time_point capturedAt;
    };
    int Process(jack_nframes_t frames);

    std::vector<Slot> slots_;
    std::atomic<size_t> count_{0};
    std::atomic<int> xruns_{0};
    std::array<std::chrono::steady_clock::time_point, 4096> xrunTimes_{};
    // Steady-clock nanoseconds minus JACK's clock in nanoseconds.
    int64_t steadyMinusJackNs_ = 0;
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
};

} // namespace vesk::fixtures
