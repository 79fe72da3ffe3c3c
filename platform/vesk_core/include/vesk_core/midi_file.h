#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vesk_midi {

// Read-only view of one event's bytes: a pointer and a 32-bit size.
class EventBytes {
public:
    EventBytes() = default;
    EventBytes(const uint8_t* data, uint32_t size)
        : data_(data)
        , size_(size)
    {
    }

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t& operator[](size_t i) const { return data_[i]; }
    const uint8_t& front() const { return data_[0]; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    operator std::span<const uint8_t>() const { return {data_, size_}; }

private:
    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};

// One event of a MIDI track. bytes holds a channel message with its status byte (running status
// resolved), a meta event as FF, type, data, or a system-exclusive event as F0 or F7 and its data.
// The bytes live in the storage of the file they were read from.
struct MidiEvent {
    // First, so that tick fills the view's tail padding: a show holds millions of events.
    [[no_unique_address]] EventBytes bytes;
    uint32_t tick = 0;

    bool IsMeta() const { return bytes.size() >= 2 && bytes[0] == 0xFF; }
    bool IsChannelMessage() const { return !bytes.empty() && bytes[0] >= 0x80 && bytes[0] < 0xF0; }
    uint8_t MetaType() const { return IsMeta() ? bytes[1] : 0; }
    std::span<const uint8_t> MetaData() const
    {
        return IsMeta() ? std::span<const uint8_t>(bytes).subspan(2) : std::span<const uint8_t>();
    }
};

static_assert(sizeof(MidiEvent) <= 16);

// A Standard MIDI File of format 0 or 1, one event list per track chunk.
struct MidiFile {
    uint16_t format = 0;
    uint16_t ticksPerQuarter = 0;
    std::vector<std::vector<MidiEvent>> tracks;          // tick order within each track
    std::vector<uint32_t> trackEndTicks;                 // tick of each track's end
    std::shared_ptr<const std::vector<uint8_t>> storage; // backs every event's bytes
};

// Reads a Standard MIDI File. Anything malformed (truncated or oversized chunks, bad
// variable-length quantities, SMPTE division, fewer than 24 ticks per quarter, missing track
// chunks, data bytes without a status) raises std::runtime_error; nothing is read out of bounds.
MidiFile ReadMidiFile(std::span<const uint8_t> data);

} // namespace vesk_midi
