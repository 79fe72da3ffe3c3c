/*
 * Places the edits by index alone: the index times the spacing gives the start, the index modulo 5
 * the kind, so the same arguments give the same song. Nothing here checks that the edits fit into
 * the bars.
 */
#include "long_song_show.h"

#include <string>

#include "vesk_core/events.h"

namespace vesk::bench {

fixtures::ShowBuilder LongSongShow(uint32_t editCount, uint32_t ticksPerEdit, uint32_t bars)
{
    fixtures::ShowBuilder show("Lantern Players", "Long Show");
    auto& song = show.AddSong("1", "Long Song").Meter(0, 4, 4).Tempo(0, 120).Bars(bars);
    for (uint32_t i = 0; i < editCount; ++i) {
        const uint32_t start = i * ticksPerEdit;
        // With 1536 ticks an edit, edit 3 is a fermata from 4608 to 5376.
        const uint32_t end = start + ticksPerEdit / 2;
        const std::string id = "e" + std::to_string(i);
        switch (i % 5) {
        case 0:
            song.Event(CL::Repeat(start, end, id, 2));
            break;
        case 1:
            song.Event(CL::Transpose(start, end, id, -2));
            break;
        case 2:
            song.Event(CL::Marker(start, "Marker " + id, id));
            break;
        case 3:
            song.Event(CL::Fermata(start, end, id, 0));
            break;
        default:
            song.Event(CL::TempoScale(start, end, id, 0.95));
            break;
        }
    }
    return show;
}

} // namespace vesk::bench
