#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vesk::fixtures {

// One track of a Standard MIDI File. Events may be added in any order; they are
// written sorted by tick (stable), with note-offs before other events at a tick.
class SmfTrack {
public:
    SmfTrack& Name(const std::string& name);
    SmfTrack& Tempo(uint32_t tick, uint32_t usPerQuarter);
    SmfTrack& TempoBpm(uint32_t tick, double bpm);
    SmfTrack& TimeSignature(uint32_t tick, uint8_t numerator, uint8_t denominator,
                            uint8_t clocksPerClick = 24, uint8_t thirtySecondsPerQuarter = 8);
    SmfTrack& KeySignature(uint32_t tick, int8_t sharpsOrFlats, bool minor);
    SmfTrack& ProgramChange(uint32_t tick, uint8_t channel, uint8_t program);
    SmfTrack& Controller(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value);
    SmfTrack& Note(uint32_t tick, uint8_t channel, uint8_t note, uint8_t velocity, uint32_t duration);
    // The end-of-track meta event lies at the later of this tick and the last event.
    SmfTrack& EndAt(uint32_t tick);

    std::vector<uint8_t> Chunk() const;

private:
    struct Event {
        uint32_t tick;
        int rank; // order among events of one tick
        std::vector<uint8_t> bytes;
    };
    SmfTrack& Add_(uint32_t tick, int rank, std::vector<uint8_t> bytes);
    SmfTrack& Meta_(uint32_t tick, uint8_t type, std::vector<uint8_t> data);

    std::vector<Event> events_;
    uint32_t endTick_ = 0;
};

// Builds a format 1 Standard MIDI File with a metrical division.
class SmfWriter {
public:
    explicit SmfWriter(uint16_t ticksPerQuarter);
    SmfTrack& AddTrack();
    std::vector<uint8_t> Bytes() const;

private:
    uint16_t ticksPerQuarter_;
    std::deque<SmfTrack> tracks_; // stable references for AddTrack
};

// MIDI variable-length quantity.
void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value);

} // namespace vesk::fixtures
