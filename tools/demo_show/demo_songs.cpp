/*
 * Composes the show's four songs from chord lists and plans the score pages that print their
 * tunes. Each song function sets up meter, key and tempo, lets an Arranger write the notes, then
 * calls AddPage, which reads those notes back from the song. That order matters: a page planned
 * before Arrange would have no tune. The plans collect in one vector, in page order, and are
 * returned for painting.
 */
#include "demo_songs.h"

#include <functional>

#include "arranger.h"

namespace demo {
namespace {

using vesk::fixtures::ShowBuilder;
using vesk::fixtures::SongBuilder;

// The tonic is a pitch class and steers the melody's scale. The signature passed to a song's Key
// call counts sharps or flats instead, so the two must be kept in agreement by hand.
constexpr KeyArea kC{0, false};
constexpr KeyArea kF{5, false};
constexpr KeyArea kAMinor{9, true};
constexpr KeyArea kD{2, false};
constexpr KeyArea kE{4, false};

// Chords bar by bar; the song ends after the last.
void Arrange(SongBuilder& song, Arranger& arranger, const std::vector<std::string>& chords,
             const std::function<int(uint32_t)>& beatsOfBar, const std::function<KeyArea(uint32_t)>& keyOfBar)
{
    // Bars count from 1 and the list from 0. The last chord's bar gets the lastBar flag, which
    // switches the parts to their held ending.
    for (uint32_t bar = 1; bar <= chords.size(); ++bar)
        arranger.Bar(bar, beatsOfBar(bar), chords[bar - 1], keyOfBar(bar), bar == chords.size());
    song.Bars(static_cast<uint32_t>(chords.size()));
}

// A score page of bars firstBar..lastBar, starting at the first of them, with the song's tune.
void AddPage(SongBuilder& song, int page, int firstBar, int lastBar, std::vector<PagePlan>& pages)
{
    // Page numbers run on across the songs, 1 to 7, and must stay unique because the score's image
    // names are made from them.
    song.Page(song.BarTick(firstBar), page);
    const double tpq = song.Spec().ticksPerQuarter;
    PagePlan plan{song.Spec().name, page, firstBar, lastBar, {}, {}};
    for (int bar = firstBar; bar <= lastBar; ++bar) {
        const uint32_t start = song.BarTick(bar);
        // For the page's last bar this asks for the bar after it, whose start serves as the end.
        const uint32_t end = song.BarTick(bar + 1);
        // Measuring each bar by its ticks follows meter changes: the waltz's second page gets 3
        // for bars 9 to 12 and 4 from bar 13.
        plan.barBeats.push_back(static_cast<int>((end - start) / tpq));
        for (const auto& note : song.Spec().notes) {
            // The end is exclusive, so a note exactly on a bar line belongs to the later bar only.
            // Dividing by the double tpq keeps fractions, so an eighth after the downbeat starts
            // at 0.5.
            if (note.channel == kMelody && note.tick >= start && note.tick < end)
                plan.notes.push_back({bar, (note.tick - start) / tpq, note.duration / tpq, note.note});
        }
    }
    pages.push_back(std::move(plan));
}

void Overture(ShowBuilder& show, std::vector<PagePlan>& pages)
{
    auto& song = show.AddSong("1", "Overture").Meter(0, 4, 4).Key(0, 0, false).Tempo(0, 112);
    song.Tempo(song.BarTick(9), 132);
    // Fields left out keep Style's defaults, here a melody centre of 74 and held chords.
    Arranger arranger(song, {.melodyProgram = 73, .chordProgram = 48, .bassProgram = 32});
    arranger.AddTracks("Flute");
    Arrange(
        song, arranger,
        {"C", "Am", "F", "G", "C", "Am", "Dm", "G", "F", "G", "Em", "Am", "Dm", "G7", "C", "C"},
        [](uint32_t) { return 4; }, [](uint32_t) { return kC; });
    song.Attacca(1); // runs straight on into the waltz
    AddPage(song, 1, 1, 8, pages);
    AddPage(song, 2, 9, 16, pages);
}

void LanternWaltz(ShowBuilder& show, std::vector<PagePlan>& pages)
{
    auto& song = show.AddSong("2", "Lantern Waltz").Meter(0, 3, 4).Key(0, -1, false).Tempo(0, 144);
    // The beats function given to Arrange must switch at this same bar. Otherwise the parts would
    // write three beats into bars of four, or the reverse.
    song.Meter(song.BarTick(13), 4, 4); // the last phrase broadens into four
    Arranger arranger(song,
                      {.melodyProgram = 71, .chordProgram = 0, .bassProgram = 32, .chordsOnEveryBeat = true});
    arranger.AddTracks("Clarinet");
    Arrange(
        song, arranger,
        {"F", "F", "Bb", "Bb", "C7", "C7", "F", "F", "Dm", "Gm", "C7", "F", "Bb", "C7", "F", "F"},
        [](uint32_t bar) { return bar <= 12 ? 3 : 4; }, [](uint32_t) { return kF; });
    AddPage(song, 3, 1, 8, pages);
    AddPage(song, 4, 9, 16, pages);
}

void NightStorm(ShowBuilder& show, std::vector<PagePlan>& pages)
{
    auto& song = show.AddSong("3", "Night Storm").Meter(0, 4, 4).Key(0, 0, true).Tempo(0, 144);
    // busyMelody reaches beyond the tune: it also turns on the tom fills in bars 4 and 8 and an
    // extra kick, though bar 8, being the last, ends before its fill.
    Arranger arranger(song, {.melodyProgram = 40,
                             .chordProgram = 0,
                             .bassProgram = 33,
                             .chordsOnEveryBeat = true,
                             .busyMelody = true,
                             .melodyCentre = 76});
    arranger.AddTracks("Violin");
    Arrange(
        song, arranger, {"Am", "F", "C", "G", "Am", "Dm", "E7", "Am"}, [](uint32_t) { return 4; },
        [](uint32_t) { return kAMinor; });
    song.Attacca(2); // cut from this production: skipped
    AddPage(song, 5, 1, 8, pages);
}

void Finale(ShowBuilder& show, std::vector<PagePlan>& pages)
{
    auto& song = show.AddSong("4", "Finale").Meter(0, 4, 4).Key(0, 2, false).Tempo(0, 120);
    // This changes the signature; the tune follows only because the key function below moves from
    // kD to kE at the same bar.
    song.Key(song.BarTick(9), 4, false); // up a step for the last chorus
    // The choir flag makes AddTracks add the ensemble track and doubles each melody note twelve
    // semitones lower.
    Arranger arranger(song, {.melodyProgram = 56, .chordProgram = 61, .bassProgram = 32, .choir = true});
    arranger.AddTracks("Trumpet");
    Arrange(
        song, arranger, {"D", "A", "Bm", "G", "D", "A", "G", "A7", "E", "B", "C#m", "A", "A", "B7", "E", "E"},
        [](uint32_t) { return 4; }, [](uint32_t bar) { return bar <= 8 ? kD : kE; });
    AddPage(song, 6, 1, 8, pages);
    AddPage(song, 7, 9, 16, pages);
}

} // namespace

std::vector<PagePlan> AddDemoSongs(ShowBuilder& show)
{
    std::vector<PagePlan> pages;
    Overture(show, pages);
    LanternWaltz(show, pages);
    NightStorm(show, pages);
    Finale(show, pages);
    // The numbers must match those given to AddSong above; a new song needs an entry here to get
    // its click.
    for (const char* number : {"1", "2", "3", "4"})
        show.Song(number).Click({.channel = 9, .accentNote = 76, .beatNote = 77});
    return pages;
}

} // namespace demo
