/*
 * Builds MIDI files in memory for tests, byte by byte. Events are appended to one growing buffer
 * through chained calls, each led by its delta time, and the meta-event helpers pass through Meta,
 * which itself starts with Event. Chunk then puts a tag and a length ahead of a finished body, and
 * SmfFile joins the header chunk and the track chunks. A track has an end-of-track event only if
 * the caller appends one with End.
 */
#include "test_bytes.h"

namespace showdata_test {

Bytes Vlq(uint32_t value)
{
    // The lowest seven bits form the last byte, with the top bit clear; higher groups go in front
    // with 0x80 set. So 200 gives 0x81 0x48, and 0 still gives one byte.
    Bytes out{static_cast<uint8_t>(value & 0x7F)};
    while (value >>= 7)
        out.insert(out.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
    return out;
}

TrackBytes& TrackBytes::Event(uint32_t delta, std::initializer_list<uint8_t> bytes)
{
    const Bytes d = Vlq(delta);
    bytes_.insert(bytes_.end(), d.begin(), d.end());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

TrackBytes& TrackBytes::Meta(uint32_t delta, uint8_t type, const Bytes& data)
{
    Event(delta, {0xFF, type});
    const Bytes length = Vlq(static_cast<uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), length.begin(), length.end());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
}

TrackBytes& TrackBytes::Tempo(uint32_t delta, uint32_t us)
{
    // Only the low 24 bits are kept, high byte first: 500000 (0x07A120) becomes 07 A1 20.
    return Meta(delta, 0x51, {uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
}

TrackBytes& TrackBytes::TimeSignature(uint32_t delta, uint8_t nn, uint8_t ddPower, uint8_t cc, uint8_t bb)
{
    return Meta(delta, 0x58, {nn, ddPower, cc, bb});
}

TrackBytes& TrackBytes::Name(uint32_t delta, const std::string& name)
{
    return Meta(delta, 0x03, Bytes(name.begin(), name.end()));
}

TrackBytes& TrackBytes::End(uint32_t delta)
{
    return Meta(delta, 0x2F, {});
}

Bytes Chunk(const char* tag, const Bytes& body)
{
    const uint32_t n = static_cast<uint32_t>(body.size());
    // Exactly four characters are copied, so the tag must have at least four.
    Bytes out(tag, tag + 4);
    out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Header(uint16_t format, uint16_t tracks, uint16_t division)
{
    return Chunk("MThd", {uint8_t(format >> 8), uint8_t(format), uint8_t(tracks >> 8), uint8_t(tracks),
                          uint8_t(division >> 8), uint8_t(division)});
}

Bytes SmfFile(uint16_t format, uint16_t division, const std::vector<TrackBytes>& tracks)
{
    Bytes out = Header(format, static_cast<uint16_t>(tracks.size()), division);
    for (const TrackBytes& t : tracks) {
        const Bytes chunk = Chunk("MTrk", t.bytes());
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace showdata_test
