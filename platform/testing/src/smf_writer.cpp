/*
 * Builds a format 1 Standard MIDI File in memory. The track methods check their arguments and
 * store each event as finished bytes with an absolute tick and a rank, so events may be added in
 * any order. Sorting and the conversion to delta times wait until a track's chunk is built. The
 * writer then puts a header in front of the chunks, in the order the tracks were added. Building
 * changes no stored event, so more can be added afterwards and the file built again.
 */
#include "platform_testing/smf_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vesk::fixtures {
namespace {

// Order of events that share a tick. Note-offs come before note-ons so that a repeated note ends
// before it starts again, and settings come before the notes they should affect.
enum Rank { kMeta = 0, kNoteOff = 1, kSetting = 2, kNoteOn = 3 };

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Takes the highest of the requested bytes first: 480 in two bytes gives 0x01 0xE0. Bits above
    // the requested width are dropped.
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void CheckChannel(uint8_t channel)
{
    if (channel > 15)
        throw std::invalid_argument("MIDI channel must be 0-15");
}

uint8_t DataByte(uint8_t value)
{
    // A set top bit would make a reader take the byte for a status byte.
    if (value > 127)
        throw std::invalid_argument("MIDI data byte must be 0-127");
    return value;
}

} // namespace

void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value)
{
    // Four groups of seven bits hold 28 bits, so this limit also keeps the loop below inside
    // groups.
    if (value > 0x0FFFFFFF)
        throw std::invalid_argument("variable-length quantity too large");
    uint8_t groups[4];
    int count = 0;
    // Splits off the lowest seven bits first, then writes the groups in reverse with the top bit
    // set on all but the last. 480 is 3 * 128 + 96 and becomes 0x83 0x60. The loop runs at least
    // once, so zero still yields one byte.
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
}

SmfTrack& SmfTrack::Add_(uint32_t tick, int rank, std::vector<uint8_t> bytes)
{
    events_.push_back({tick, rank, std::move(bytes)});
    return *this;
}

SmfTrack& SmfTrack::Meta_(uint32_t tick, uint8_t type, std::vector<uint8_t> data)
{
    std::vector<uint8_t> bytes{0xFF, type};
    AppendVariableLength(bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return Add_(tick, kMeta, std::move(bytes));
}

SmfTrack& SmfTrack::Name(const std::string& name)
{
    return Meta_(0, 0x03, {name.begin(), name.end()});
}

SmfTrack& SmfTrack::Tempo(uint32_t tick, uint32_t usPerQuarter)
{
    // The value is stored in three bytes.
    if (usPerQuarter == 0 || usPerQuarter > 0xFFFFFF)
        throw std::invalid_argument("tempo out of range");
    return Meta_(tick, 0x51,
                 {static_cast<uint8_t>(usPerQuarter >> 16), static_cast<uint8_t>(usPerQuarter >> 8),
                  static_cast<uint8_t>(usPerQuarter)});
}

SmfTrack& SmfTrack::TempoBpm(uint32_t tick, double bpm)
{
    // Negated so that NaN is rejected too.
    if (!(bpm > 0))
        throw std::invalid_argument("tempo out of range");
    // 120 BPM becomes 500000 microseconds per quarter. Tempo rejects the zero that an extremely
    // fast tempo rounds to.
    return Tempo(tick, static_cast<uint32_t>(std::lround(60'000'000.0 / bpm)));
}

SmfTrack& SmfTrack::TimeSignature(uint32_t tick, uint8_t numerator, uint8_t denominator,
                                  uint8_t clocksPerClick, uint8_t thirtySecondsPerQuarter)
{
    // The event stores the denominator as a power of two: 8 gives 3. For 6 the loop stops at 8 and
    // for 0 at 1, and the mismatch is rejected below.
    uint8_t power = 0;
    while ((1u << power) < denominator)
        ++power;
    if (numerator == 0 || (1u << power) != denominator)
        throw std::invalid_argument("invalid time signature");
    return Meta_(tick, 0x58, {numerator, power, clocksPerClick, thirtySecondsPerQuarter});
}

SmfTrack& SmfTrack::KeySignature(uint32_t tick, int8_t sharpsOrFlats, bool minor)
{
    if (sharpsOrFlats < -7 || sharpsOrFlats > 7)
        throw std::invalid_argument("key signature out of range");
    return Meta_(tick, 0x59, {static_cast<uint8_t>(sharpsOrFlats), static_cast<uint8_t>(minor ? 1 : 0)});
}

SmfTrack& SmfTrack::ProgramChange(uint32_t tick, uint8_t channel, uint8_t program)
{
    CheckChannel(channel);
    return Add_(tick, kSetting, {static_cast<uint8_t>(0xC0 | channel), DataByte(program)});
}

SmfTrack& SmfTrack::Controller(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value)
{
    CheckChannel(channel);
    return Add_(tick, kSetting,
                {static_cast<uint8_t>(0xB0 | channel), DataByte(controller), DataByte(value)});
}

SmfTrack& SmfTrack::Note(uint32_t tick, uint8_t channel, uint8_t note, uint8_t velocity, uint32_t duration)
{
    CheckChannel(channel);
    if (velocity == 0 || duration == 0)
        throw std::invalid_argument("a note needs a velocity and a duration");
    // Both data bytes are checked before anything is stored, so a bad note leaves no half pair
    // behind. The note-off can then reuse the note number unchecked.
    Add_(tick, kNoteOn, {static_cast<uint8_t>(0x90 | channel), DataByte(note), DataByte(velocity)});
    return Add_(tick + duration, kNoteOff, {static_cast<uint8_t>(0x80 | channel), note, 0x40});
}

SmfTrack& SmfTrack::EndAt(uint32_t tick)
{
    endTick_ = tick;
    return *this;
}

std::vector<uint8_t> SmfTrack::Chunk() const
{
    std::vector<const Event*> sorted;
    sorted.reserve(events_.size());
    for (const auto& e : events_)
        sorted.push_back(&e);
    // Stable, so events with equal tick and rank keep the order of the calls that added them.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
        return a->tick != b->tick ? a->tick < b->tick : a->rank < b->rank;
    });

    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event* e : sorted) {
        // The sort guarantees that this difference is never negative.
        AppendVariableLength(body, e->tick - now);
        body.insert(body.end(), e->bytes.begin(), e->bytes.end());
        now = e->tick;
    }
    // An end before the last event is moved up to it. With the last event at 960, an end of 1920
    // gives a delta of 960 and an end of 480 gives 0.
    AppendVariableLength(body, std::max(endTick_, now) - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> chunk{'M', 'T', 'r', 'k'};
    AppendBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

SmfWriter::SmfWriter(uint16_t ticksPerQuarter)
    : ticksPerQuarter_(ticksPerQuarter)
{
    // The top bit of the division field selects SMPTE timing, which leaves 15 bits for ticks.
    if (ticksPerQuarter == 0 || ticksPerQuarter > 0x7FFF)
        throw std::invalid_argument("invalid division");
}

SmfTrack& SmfWriter::AddTrack()
{
    return tracks_.emplace_back();
}

std::vector<uint8_t> SmfWriter::Bytes() const
{
    std::vector<uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    AppendBigEndian(out, static_cast<uint32_t>(tracks_.size()), 2);
    AppendBigEndian(out, ticksPerQuarter_, 2);
    for (const auto& track : tracks_) {
        auto chunk = track.Chunk();
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

} // namespace vesk::fixtures
