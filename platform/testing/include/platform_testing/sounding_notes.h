#pragma once

#include <cstdint>
#include <set>
#include <utility>

namespace vesk::fixtures {

// The notes still sounding after a run of MIDI messages, as (channel, note). Messages is a range
// of records with a byte vector `bytes`; a note-on of velocity 0 ends a note as a note-off does.
template <class Messages>
std::set<std::pair<uint8_t, uint8_t>> SoundingNotes(const Messages& messages)
{
    std::set<std::pair<uint8_t, uint8_t>> sounding;
    for (const auto& message : messages) {
        if (message.bytes.size() != 3)
            continue;
        const uint8_t kind = message.bytes[0] & 0xF0;
        const std::pair<uint8_t, uint8_t> key{static_cast<uint8_t>(message.bytes[0] & 0x0F),
                                              message.bytes[1]};
        if (kind == 0x90 && message.bytes[2] > 0)
            sounding.insert(key);
        else if (kind == 0x80 || kind == 0x90)
            sounding.erase(key);
    }
    return sounding;
}

} // namespace vesk::fixtures
