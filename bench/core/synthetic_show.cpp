/*
 * Builds one large show in memory with nothing random in it: each value follows from the song,
 * channel or edit number, so runs can be compared. SyntheticShow hands each song's builder first
 * to AddMusic, which fixes the length and fills it with notes, then to AddEdits, which spreads
 * change log events over the same length. That order matters, as AddEdits reads the song's end to
 * space its events.
 */
#include "synthetic_show.h"

#include <string>

#include "vesk_core/events.h"

namespace bench {
namespace {

using vesk::fixtures::SongBuilder;

// With the index added, songs run from 151 to 190 bars.
constexpr uint32_t kBarsBase = 150;

void AddMusic(SongBuilder& song, int index)
{
    song.Meter(0, 4, 4).Tempo(0, 100 + index).Key(0, static_cast<int8_t>(index % 7), false);
    const uint32_t bars = kBarsBase + index; // the last song is the longest
    // In song 40, with 190 bars, 3/4 starts at bar 95 and 6/8 at bar 142 (570 / 4, rounded down).
    song.Meter(song.BarTick(bars / 2), 3, 4)
        .Tempo(song.BarTick(bars / 2), 90)
        .Key(song.BarTick(bars / 2), -2, true);
    song.Meter(song.BarTick(bars * 3 / 4), 6, 8).Tempo(song.BarTick(bars * 3 / 4), 140);
    song.Bars(bars);
    for (uint32_t bar = 1; bar <= bars; bar += 8)
        song.Page(song.BarTick(bar), bar / 8 + 1);

    for (int channel = 0; channel < kTracks; ++channel)
        song.Track({static_cast<uint8_t>(channel), "Track " + std::to_string(channel + 1), channel == 3, 100,
                    64, static_cast<uint8_t>(channel * 7)});
    // Read only after Bars, because the notes are spaced over the song's full length.
    const uint32_t end = *song.Spec().end;
    const uint32_t perTrack = kNotesPerSong / kTracks;
    const uint32_t spacing = end / perTrack;
    for (int channel = 0; channel < kTracks; ++channel) {
        for (uint32_t n = 0; n < perTrack; ++n) {
            // Pitches stay within 40 to 87 and velocities within 60 to 119, inside MIDI's 0 to
            // 127. The added 1 keeps a length above zero. Channels share their start ticks, so 16
            // notes begin together.
            song.Note(static_cast<uint8_t>(channel), n * spacing,
                      static_cast<uint8_t>(40 + (n * 5 + channel) % 48), static_cast<uint8_t>(60 + n % 60),
                      spacing / 2 + 1);
        }
    }
}

// The song's share of the change log: events of every kind, ids unique in the show.
void AddEdits(SongBuilder& song, int index, int count)
{
    const uint32_t end = *song.Spec().end;
    // Dividing by count + 1 keeps the last edit at least one step before the end, so its half-step
    // range still fits. For 125 edits a step is end / 126.
    const uint32_t step = end / (count + 1);
    for (int n = 0; n < count; ++n) {
        const uint32_t at = step * (n + 1);
        const std::string id = "S" + std::to_string(index) + "E" + std::to_string(n);
        switch (n % 10) {
        case 0:
            song.Event(CL::Vamp(at, at + step / 2, id, 2));
            break;
        case 1:
            song.Event(CL::Repeat(at, at + step / 2, id, 2));
            break;
        case 2:
            song.Event(CL::Cut(at, at + step / 2, id, 0));
            break;
        case 3:
            song.Event(CL::Transpose(at, at + step / 2, id, 2));
            break;
        case 4:
            song.Event(CL::TempoScale(at, at + step / 2, id, 1.1));
            break;
        case 5:
            song.Event(CL::Marker(at, "Marker " + std::to_string(n), id));
            break;
        case 6:
            song.Event(CL::Click(at, at + step / 2, id, 8));
            break;
        case 7:
            song.Event(CL::Fermata(at, at + step / 2, id, 0));
            break;
        case 8:
            song.Event(CL::Caesura(at, id));
            break;
        default:
            song.Event(CL::Osc(at, id, CL::OscProperties("/cue/" + std::to_string(n), "N1")));
            break;
        }
    }
}

} // namespace

vesk::fixtures::ShowBuilder SyntheticShow()
{
    vesk::fixtures::ShowBuilder show("Bench Company", "Bench Show");
    // The OSC events in AddEdits refer to "N1", so the two must stay the same.
    show.Network({"Desk", "N1", "127.0.0.1", 53000, 0});
    for (int index = 1; index <= kSongs; ++index) {
        auto& song = show.AddSong(std::to_string(index), "Song " + std::to_string(index));
        AddMusic(song, index);
        // 5,000 / 40 gives 125 edits a song with no remainder.
        AddEdits(song, index, kChangeLogEvents / kSongs);
    }
    return show;
}

} // namespace bench
