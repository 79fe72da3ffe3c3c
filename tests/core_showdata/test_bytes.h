#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace showdata_test {

using Bytes = std::vector<uint8_t>;

// One MTrk body: events appended with their delta times.
class TrackBytes {
public:
    TrackBytes& Event(uint32_t delta, std::initializer_list<uint8_t> bytes);
    TrackBytes& Meta(uint32_t delta, uint8_t type, const Bytes& data);
    TrackBytes& Tempo(uint32_t delta, uint32_t usPerQuarter);
    TrackBytes& TimeSignature(uint32_t delta, uint8_t nn, uint8_t ddPower, uint8_t cc = 24, uint8_t bb = 8);
    TrackBytes& Name(uint32_t delta, const std::string& name);
    TrackBytes& End(uint32_t delta);
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

Bytes Vlq(uint32_t value);
Bytes Chunk(const char* tag, const Bytes& body);
Bytes Header(uint16_t format, uint16_t tracks, uint16_t division);
// A whole file: header and one MTrk chunk per track.
Bytes SmfFile(uint16_t format, uint16_t division, const std::vector<TrackBytes>& tracks);
Bytes Concat(std::initializer_list<Bytes> parts);

} // namespace showdata_test
