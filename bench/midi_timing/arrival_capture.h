#pragma once

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// A JACK client with one MIDI input that stamps each message's arrival on its own: the frame it
// arrived at (the period's first frame, jack_last_frame_time, plus the event's offset) turned into
// a time by JACK's own jack_frames_to_time, then placed on the steady clock by an offset between
// JACK's clock and the steady clock read once at the start. No mapping of the player's output is
// used, so an error there shows instead of cancelling out. Counts xruns. Its room is taken up
// front: the process callback neither allocates nor locks, and drops what does not fit.
class ArrivalCapture {
public:
    struct Message {
        std::array<uint8_t, 3> bytes;  // longer messages are cut short
        uint8_t size;
        std::chrono::steady_clock::time_point arrivedAt;
    };

    ArrivalCapture(const std::string& clientName, size_t capacity);
    ~ArrivalCapture();
    ArrivalCapture(const ArrivalCapture&) = delete;
    ArrivalCapture& operator=(const ArrivalCapture&) = delete;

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
    int Process(jack_nframes_t frames);

    std::vector<Message> slots_;
    std::atomic<size_t> count_{ 0 };
    std::atomic<int> xruns_{ 0 };
    std::array<std::chrono::steady_clock::time_point, 4096> xrunTimes_{};
    // Steady-clock nanoseconds minus JACK's clock in nanoseconds.
    int64_t steadyMinusJackNs_ = 0;
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
};
