#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vesk::bench {

using FloodClock = std::chrono::steady_clock;

// One song-change command of a flood: sends command `index` of the flood.
using SendCommand = std::function<void(int index)>;

// Sends `count` commands evenly at `perSecond` from a thread of its own, then calls `finished`
// on that thread with the time the last command went out. Returns at once; Join waits.
class Flood {
public:
    Flood(int count, int perSecond, SendCommand send, std::function<void(FloodClock::time_point)> finished);
    ~Flood();
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    void Join();

private:
    struct Sender;
    std::unique_ptr<Sender> sender_;
};

// Learned Next Song and Previous Song on two notes of one virtual MIDI input, in turn from the
// first song, so that every command changes the song.
struct MidiSongCommands {
    static constexpr std::uint8_t nextSongNote = 60;
    static constexpr std::uint8_t previousSongNote = 61;
    static constexpr std::uint8_t channel = 0;

    static std::uint8_t NoteOf(int index);
    static SendCommand Sender();
};

// "/vesk/song/N/play" to the window's OSC port, over the songs in turn from the second, so that
// every command changes the song when the first is loaded.
struct OscSongCommands {
    static SendCommand Sender(std::vector<std::string> songs, std::uint16_t port);
};

} // namespace vesk::bench
