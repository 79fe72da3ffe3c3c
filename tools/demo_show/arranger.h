#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform_testing/song_builder.h"

namespace demo {

// A key area: tonic pitch class (C = 0) and mode.
struct KeyArea {
    int tonic = 0;
    bool minor = false;
};

// Instruments and textures of one song.
struct Style {
    uint8_t melodyProgram = 73;
    uint8_t chordProgram = 48;
    uint8_t bassProgram = 32;
    bool chordsOnEveryBeat = false; // a pulsing accompaniment instead of held chords
    bool choir = false;             // a vocal track doubling the tune an octave down
    bool busyMelody = false;
    int melodyCentre = 74;
};

enum Channel : uint8_t { kMelody = 0, kChords = 1, kBass = 2, kVoices = 3, kDrums = 9 };

// Writes melody, chords, bass and drums bar by bar from chord symbols ("C", "Am", "G7", "F#m").
// Phrases are four bars long; the tune arches over each phrase and lands on the root at its end.
class Arranger {
public:
    Arranger(vesk::fixtures::SongBuilder& song, Style style);

    // Adds the tracks with their mixer defaults.
    void AddTracks(const std::string& melodyName);
    // bar is counted from 1; beats is the bar's number of quarter beats.
    void Bar(uint32_t bar, int beats, const std::string& chord, KeyArea key, bool lastBar);

private:
    struct Chord {
        int root = 0;
        std::vector<int> pitchClasses;
    };
    struct Step {
        int startEighth;
        int lengthEighths;
    };

    static Chord ParseChord(const std::string& symbol);
    std::vector<Step> Rhythm_(int beats, uint32_t bar, bool phraseEnd, bool lastBar) const;
    int PickMelodyPitch_(const std::vector<int>& allowed, double target) const;
    void Melody_(uint32_t tick, uint32_t bar, int beats, const Chord& chord, KeyArea key, bool lastBar);
    void Chords_(uint32_t tick, int beats, const Chord& chord, bool lastBar);
    void Bass_(uint32_t tick, int beats, const Chord& chord, bool lastBar);
    void Drums_(uint32_t tick, uint32_t bar, int beats, bool lastBar);

    vesk::fixtures::SongBuilder& song_;
    Style style_;
    uint32_t eighth_;
    int previousPitch_;
};

} // namespace demo
