/*
 * Builds songs for the sequencer tests, either straight from raw MIDI bytes or through a
 * ShowBuilder, and turns events into byte vectors that can be compared.
 */
#include "song_fixtures.h"

#include <memory>

namespace sequencer::testing {

vesk_midi::SongData SongFromTracks(const std::vector<std::vector<RawEvent>>& tracks)
{
    // The bytes of all tracks are gathered here before any EventBytes points into them, since a
    // later insert could move the vector's memory.
    auto storage = std::make_shared<std::vector<uint8_t>>();
    for (const std::vector<RawEvent>& track : tracks) {
        for (const RawEvent& event : track)
            storage->insert(storage->end(), event.bytes.begin(), event.bytes.end());
    }
    vesk_midi::MidiFile midi;
    midi.format = 1;
    midi.ticksPerQuarter = 480;
    size_t offset = 0;
    for (const std::vector<RawEvent>& track : tracks) {
        std::vector<vesk_midi::MidiEvent> events;
        for (const RawEvent& event : track) {
            const auto size = static_cast<uint32_t>(event.bytes.size());
            events.push_back({vesk_midi::EventBytes(storage->data() + offset, size), event.tick});
            offset += size;
        }
        midi.tracks.push_back(std::move(events));
        // Reads the end from the stored track because events has been moved from; the last event's
        // tick serves as the end, so a track's events should be given in tick order.
        midi.trackEndTicks.push_back(midi.tracks.back().empty() ? 0 : midi.tracks.back().back().tick);
    }
    // Shares ownership of the bytes, so the pointers in the events stay valid after this function
    // returns.
    midi.storage = storage;
    TL::Timeline timeline;
    timeline.length = 100000;
    return vesk_midi::SongData("1", "Song", timeline, {}, std::move(midi), {});
}

BuiltShow::BuiltShow(const vesk::fixtures::ShowBuilder& builder)
    : show_(builder.BuildShowData())
{
}

const vesk_midi::SongData& BuiltShow::Song(const std::string& number) const
{
    return show_->GetSongData(number);
}

std::vector<uint8_t> Bytes(const ScheduledEvent& event)
{
    return {event.bytes, event.bytes + event.size};
}

} // namespace sequencer::testing
