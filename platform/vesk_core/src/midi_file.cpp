/*
 * Parses a Standard MIDI File of format 0 or 1 from memory into one event list per track, with
 * absolute ticks. ReadMidiFile checks the header, walks the chunks to gather the track bodies and
 * their total size, then decodes each track into a single buffer of that size. Events point into
 * this buffer, so it must not be resized, and the returned MidiFile shares its ownership to keep
 * them valid. ByteCursor checks bounds during decoding and turns truncated input into an exception
 * that names the place.
 */
#include "vesk_core/midi_file.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace vesk_midi {
namespace {

// A chunk starts with a 4-byte tag and a 4-byte length. The smallest header body is three 2-byte
// fields: format, track count and division.
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kMinHeaderLength = 6;
constexpr uint16_t kMinTicksPerQuarter = 24;
constexpr int kMaxVlqBytes = 4;

std::string Hex(uint8_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[value >> 4] + digits[value & 0x0F];
}

// Reads big-endian numbers and variable-length quantities from a bounded range.
class ByteCursor {
public:
    ByteCursor(std::span<const uint8_t> data, std::string context)
        : data_(data)
        , context_(std::move(context))
    {
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error("MIDI file: " + context_ + what);
    }

    bool AtEnd() const { return pos_ == data_.size(); }
    size_t Remaining() const { return data_.size() - pos_; }

    uint8_t Byte(const char* what)
    {
        if (AtEnd())
            Fail(std::string("truncated ") + what);
        return data_[pos_++];
    }

    // At most 4 bytes fit the result. The bytes 01 E0 give 1 * 256 + 224 = 480.
    uint32_t BigEndian(int bytes, const char* what)
    {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | Byte(what);
        return value;
    }

    // Each byte adds 7 bits, and a clear top bit marks the last one: 83 60 gives 3 * 128 + 96 =
    // 480. Four bytes hold at most 268435455.
    uint32_t Vlq(const char* what)
    {
        uint32_t value = 0;
        for (int i = 0; i < kMaxVlqBytes; ++i) {
            const uint8_t b = Byte(what);
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return value;
        }
        Fail(std::string("variable-length quantity of more than 4 bytes in ") + what);
    }

    std::span<const uint8_t> Take(size_t count, const char* what)
    {
        // Comparing with what remains, instead of adding count to the position, cannot overflow
        // for a huge count.
        if (count > Remaining())
            Fail(std::string(what) + " of " + std::to_string(count) +
                 " bytes runs past the end of its chunk");
        auto part = data_.subspan(pos_, count);
        pos_ += count;
        return part;
    }

private:
    std::span<const uint8_t> data_;
    std::string context_;
    size_t pos_ = 0;
};

// Event bytes of all tracks in one buffer sized up front, so spans into it stay valid.
class EventStorage {
public:
    explicit EventStorage(size_t capacity)
        : bytes_(std::make_shared<std::vector<uint8_t>>(capacity))
    {
    }

    EventBytes Append(std::initializer_list<uint8_t> head, std::span<const uint8_t> tail = {})
    {
        const size_t size = head.size() + tail.size();
        // used_ never exceeds the buffer size, so the subtraction cannot wrap. Running out means
        // that the sizing rule was broken, not that the input is bad, hence logic_error.
        if (size > bytes_->size() - used_)
            throw std::logic_error("MIDI event storage overflow");
        uint8_t* out = bytes_->data() + used_;
        uint8_t* next = out;
        for (uint8_t b : head) // at most three bytes: a loop beats a memcpy call
            *next++ = b;
        if (!tail.empty())
            std::memcpy(next, tail.data(), tail.size());
        used_ += size;
        return {out, static_cast<uint32_t>(size)};
    }

    // Gives the buffer away, so no Append may follow.
    std::shared_ptr<const std::vector<uint8_t>> Release() { return std::move(bytes_); }

private:
    std::shared_ptr<std::vector<uint8_t>> bytes_;
    size_t used_ = 0;
};

// Expects a channel status, 0x80 to 0xEF. Program change (0xC0) and channel pressure (0xD0) carry
// one data byte, the others two.
size_t ChannelDataLength(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Every stored event is no longer than its encoding in the chunk (delta time included), so
// the chunks' total length bounds the storage.
uint32_t ReadTrack(std::span<const uint8_t> chunk, size_t index, EventStorage& storage,
                   std::vector<MidiEvent>& events)
{
    ByteCursor cur(chunk, "track " + std::to_string(index + 1) + ": ");
    events.reserve(chunk.size() / 2); // every event takes at least 2 bytes; untouched capacity costs no pages
    // Counted in 64 bits so that passing the 32-bit limit is seen rather than wrapped.
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!cur.AtEnd()) {
        tick += cur.Vlq("delta time");
        if (tick > std::numeric_limits<uint32_t>::max())
            cur.Fail("tick beyond the 32-bit range");
        const uint32_t at = static_cast<uint32_t>(tick);
        const uint8_t lead = cur.Byte("event");

        if (lead == 0xFF) {
            const uint8_t type = cur.Byte("meta event");
            const uint32_t length = cur.Vlq("meta event length");
            // The length field is left out of the stored event: FF 51 03 07 A1 20 is kept as FF 51
            // 07 A1 20.
            events.push_back({storage.Append({lead, type}, cur.Take(length, "meta event")), at});
            // Meta and system-exclusive events end running status, so the next channel message
            // must bring its own status byte.
            running = 0;
            // End of track stops the reading even if bytes remain in the chunk. Without this
            // event, the track ends with its chunk.
            if (type == 0x2F)
                break;
        } else if (lead == 0xF0 || lead == 0xF7) {
            const uint32_t length = cur.Vlq("system-exclusive length");
            events.push_back({storage.Append({lead}, cur.Take(length, "system-exclusive event")), at});
            running = 0;
        } else if (lead >= 0xF0) {
            cur.Fail("status byte " + Hex(lead) + " is not allowed in a MIDI file");
        } else {
            uint8_t status = lead;
            uint8_t first = 0;
            // A lead byte below 0x80 is the first data byte of a message that reuses the last
            // status. After 90 3C 40, the bytes 00 3E 40 mean delta 0 and the message 90 3E 40,
            // which takes three bytes both in the file and in storage.
            if (lead & 0x80) {
                first = cur.Byte("channel message");
            } else if (running == 0) {
                cur.Fail("data byte " + Hex(lead) + " without a status byte");
            } else {
                status = running;
                first = lead;
            }
            running = status;
            if (first & 0x80)
                cur.Fail("status byte " + Hex(first) + " where a data byte was expected");
            if (ChannelDataLength(status) == 1) {
                events.push_back({storage.Append({status, first}), at});
                continue;
            }
            const uint8_t second = cur.Byte("channel message");
            if (second & 0x80)
                cur.Fail("status byte " + Hex(second) + " where a data byte was expected");
            events.push_back({storage.Append({status, first, second}), at});
        }
    }
    return static_cast<uint32_t>(tick);
}

struct Chunk {
    std::span<const uint8_t> body;
    bool isTrack = false;
};

// Leaves the cursor at the next chunk, so a caller can skip a chunk that is not a track by
// ignoring the result.
Chunk ReadChunk(ByteCursor& file)
{
    if (file.Remaining() < kChunkHeaderSize)
        file.Fail("truncated chunk header");
    const auto tag = file.Take(4, "chunk tag");
    const uint32_t length = file.BigEndian(4, "chunk length");
    if (length > file.Remaining())
        file.Fail("chunk length " + std::to_string(length) + " runs past the end of the data");
    return {file.Take(length, "chunk"), std::memcmp(tag.data(), "MTrk", 4) == 0};
}

} // namespace

MidiFile ReadMidiFile(std::span<const uint8_t> data)
{
    ByteCursor file(data, "");
    // The size test comes first so that the tag comparison never reads beyond short input.
    if (data.size() < kChunkHeaderSize + kMinHeaderLength || std::memcmp(data.data(), "MThd", 4) != 0)
        file.Fail("truncated or missing MThd header");
    const Chunk header = ReadChunk(file);
    if (header.body.size() < kMinHeaderLength)
        file.Fail("header chunk of " + std::to_string(header.body.size()) + " bytes is too short");

    ByteCursor head(header.body, "header: ");
    MidiFile midi;
    midi.format = static_cast<uint16_t>(head.BigEndian(2, "format"));
    const uint16_t trackCount = static_cast<uint16_t>(head.BigEndian(2, "track count"));
    const uint16_t division = static_cast<uint16_t>(head.BigEndian(2, "division"));
    if (midi.format > 1)
        head.Fail("format " + std::to_string(midi.format) + " is not supported (only 0 and 1)");
    if (trackCount == 0)
        head.Fail("no tracks");
    if (midi.format == 0 && trackCount != 1)
        head.Fail("format 0 with " + std::to_string(trackCount) + " tracks");
    // A set top bit means that the division counts SMPTE frames instead of ticks per quarter note.
    if (division & 0x8000)
        head.Fail("SMPTE time division is not supported");
    if (division < kMinTicksPerQuarter)
        head.Fail(std::to_string(division) + " ticks per quarter note is below the minimum of 24");
    midi.ticksPerQuarter = division;

    std::vector<std::span<const uint8_t>> trackChunks;
    size_t trackBytes = 0;
    // Chunks of other types are skipped, and data after the last announced track is not looked at.
    // The list grows only with tracks actually found, so a false track count reserves no memory.
    while (trackChunks.size() < trackCount) {
        if (file.AtEnd())
            file.Fail("missing MTrk chunk: " + std::to_string(trackChunks.size()) + " of " +
                      std::to_string(trackCount) + " tracks found");
        const Chunk chunk = ReadChunk(file);
        if (chunk.isTrack) {
            trackChunks.push_back(chunk.body);
            trackBytes += chunk.body.size();
        }
    }

    // Must follow the loop above, which supplies the total that bounds the storage.
    EventStorage storage(trackBytes);
    midi.tracks.resize(trackChunks.size());
    midi.trackEndTicks.reserve(trackChunks.size());
    for (size_t i = 0; i < trackChunks.size(); ++i)
        midi.trackEndTicks.push_back(ReadTrack(trackChunks[i], i, storage, midi.tracks[i]));
    midi.storage = storage.Release();
    return midi;
}

} // namespace vesk_midi
