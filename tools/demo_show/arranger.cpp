/*
 * Turns one chord symbol per bar into notes for up to five tracks of a SongBuilder. Bar parses the
 * symbol, finds the bar's start tick and hands both to the four part writers, which place notes in
 * units of an eighth. The chords, bass and drums depend on the current bar alone, while the melody
 * continues from previousPitch_, so bars must be written in ascending order. The position within a
 * four-bar phrase shapes the tune, the crash cymbal and the drum fills.
 */
#include "arranger.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace demo {
namespace {

constexpr int kPhraseBars = 4;

enum Drum : uint8_t {
    kKick = 36,
    kSnare = 38,
    kLowTom = 41,
    kClosedHat = 42,
    kPedalHat = 44,
    kMidTom = 45,
    kHighTom = 48,
    kCrash = 49,
    kTopTom = 50,
    kRide = 51,
};

// The double modulo keeps negative pitches in 0 to 11: -1 gives 11, where a plain % would give -1
// and match nothing.
bool Contains(const std::vector<int>& pitchClasses, int pitch)
{
    for (int pc : pitchClasses)
        if ((pitch % 12 + 12) % 12 == pc)
            return true;
    return false;
}

// Minor keys use the raised seventh, so the tune fits a major dominant: for A minor, 9 + 11 = 20
// wraps to 8, the G# of an E7 chord.
std::vector<int> Scale(KeyArea key)
{
    static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    static const int kHarmonicMinor[] = {0, 2, 3, 5, 7, 8, 11};
    std::vector<int> pcs;
    for (int step : key.minor ? kHarmonicMinor : kMajor)
        pcs.push_back((key.tonic + step) % 12);
    return pcs;
}

} // namespace

// eighth_ is unsigned and the part writers subtract fixed gaps from its multiples. It must exceed
// 30, or the shortest pulsed chord, 2 * eighth_ - 60, would reach zero or wrap to a huge length.
Arranger::Arranger(vesk::fixtures::SongBuilder& song, Style style)
    : song_(song)
    , style_(style)
    , eighth_(song.Spec().ticksPerQuarter / 2u)
    , previousPitch_(style.melodyCentre)
{
}

void Arranger::AddTracks(const std::string& melodyName)
{
    song_.Track({kMelody, melodyName, false, 110, 64, style_.melodyProgram})
        .Track({kChords, "Chords", false, 80, 44, style_.chordProgram})
        .Track({kBass, "Bass", false, 100, 64, style_.bassProgram})
        .Track({kDrums, "Drums", false, 90, 70, 0});
    // Melody_ writes to kVoices under the same flag, so the track exists exactly when notes are
    // sent to it.
    if (style_.choir)
        song_.Track({kVoices, "Ensemble", true, 85, 84, 52});
}

// Reads left to right: letter, optional # or b, optional m, optional 7. "F#m" gives root 5 + 1 = 6
// and the pitch classes 6, 9 and 1. An empty symbol or a first letter outside A to G throws.
Arranger::Chord Arranger::ParseChord(const std::string& symbol)
{
    static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (symbol.empty() || symbol[0] < 'A' || symbol[0] > 'G')
        throw std::invalid_argument("bad chord " + symbol);
    size_t i = 1;
    int root = kLetters[symbol[0] - 'A'];
    if (i < symbol.size() && symbol[i] == '#')
        root += 1, ++i;
    // Adding 11 lowers by a semitone without going negative: "Bb" is 11 + 11 = 22, which the
    // modulo below turns into 10.
    if (i < symbol.size() && symbol[i] == 'b')
        root += 11, ++i;
    const bool minor = i < symbol.size() && symbol[i] == 'm';
    if (minor)
        ++i;
    const bool seventh = i < symbol.size() && symbol[i] == '7';
    root %= 12;
    Chord chord{root, {root, (root + (minor ? 3 : 4)) % 12, (root + 7) % 12}};
    // This is the minor seventh, ten semitones up: G7 adds (7 + 10) % 12 = 5, an F.
    if (seventh)
        chord.pitchClasses.push_back((root + 10) % 12);
    return chord;
}

// The steps of a bar follow each other without gaps and add up to beats * 2 eighths. Melody_
// relies on this, because it recognises the landing note by its ending exactly at the bar line. A
// new pattern must keep the sum: 6 for three beats, 8 for four. Apart from the last bar, any beat
// count other than 3 gets a four-beat pattern.
std::vector<Arranger::Step> Arranger::Rhythm_(int beats, uint32_t bar, bool phraseEnd, bool lastBar) const
{
    const int eighths = beats * 2;
    if (lastBar)
        return {{0, eighths}};
    if (phraseEnd)
        return beats == 3 ? std::vector<Step>{{0, 6}} : std::vector<Step>{{0, 2}, {2, 6}};
    const bool even = bar % 2 == 0;
    if (beats == 3)
        return even ? std::vector<Step>{{0, 2}, {2, 2}, {4, 2}} : std::vector<Step>{{0, 3}, {3, 1}, {4, 2}};
    if (style_.busyMelody)
        return even ? std::vector<Step>{{0, 2}, {2, 1}, {3, 1}, {4, 4}}
                    : std::vector<Step>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}};
    return even ? std::vector<Step>{{0, 3}, {3, 1}, {4, 2}, {6, 2}}
                : std::vector<Step>{{0, 2}, {2, 1}, {3, 1}, {4, 3}, {7, 1}};
}

// Takes the cheapest allowed pitch between 10 below and 12 above the centre. Cost is the distance
// to the target, plus 4 for repeating the previous pitch and 1.5 for each semitone of leap beyond
// 5. From 69 with target 71.6 and a C chord, 72 costs 0.4, 67 costs 4.6 and 76 costs 4.4 + 3 =
// 7.4, so 72 wins. On a tie the lower pitch stays.
int Arranger::PickMelodyPitch_(const std::vector<int>& allowed, double target) const
{
    int best = previousPitch_;
    double bestCost = std::numeric_limits<double>::max();
    for (int pitch = style_.melodyCentre - 10; pitch <= style_.melodyCentre + 12; ++pitch) {
        if (!Contains(allowed, pitch))
            continue;
        const int leap = std::abs(pitch - previousPitch_);
        const double cost = std::abs(pitch - target) + (leap == 0 ? 4.0 : 0.0) + 1.5 * std::max(0, leap - 5);
        if (cost < bestCost)
            bestCost = cost, best = pitch;
    }
    return best;
}

// Chooses pitches one at a time, each starting from the one before, and stores the result in
// previousPitch_ for the next step or bar.
void Arranger::Melody_(uint32_t tick, uint32_t bar, int beats, const Chord& chord, KeyArea key, bool lastBar)
{
    const int phraseBar = static_cast<int>((bar - 1) % kPhraseBars);
    const int phrase = static_cast<int>((bar - 1) / kPhraseBars);
    const bool phraseEnd = phraseBar == kPhraseBars - 1;
    const auto scale = Scale(key);
    const std::vector<int> root{chord.root};
    // Phrases alternate between two homes: with a centre of 74 the first aims at 73, the second at
    // 76.
    const int home = style_.melodyCentre + (phrase % 2 ? 2 : -1);
    if (phraseBar == 0)
        previousPitch_ = home - 4; // each phrase climbs from below

    for (const Step& step : Rhythm_(beats, bar, phraseEnd, lastBar)) {
        // Stepwise up through the first half of the phrase and down through the second, drawn home.
        const double position = (phraseBar * beats * 2 + step.startEighth) / double(kPhraseBars * beats * 2);
        // In 4/4 a phrase has 32 eighths, so the turn comes at 16 / 32, the start of its third
        // bar.
        const int direction = position < 0.5 ? 1 : -1;
        const double target = previousPitch_ + 2 * direction + 0.15 * (home - previousPitch_);
        const bool strong = step.startEighth % 4 == 0;
        // Only the note that reaches the bar line lands; it may use the root alone and aims at
        // home instead of the moving target.
        const bool landing = (phraseEnd || lastBar) && step.startEighth + step.lengthEighths == beats * 2;
        const int pitch = PickMelodyPitch_(landing  ? root
                                           : strong ? chord.pitchClasses
                                                    : scale,
                                           landing ? home : target);
        const uint8_t velocity = strong ? 96 : 80;
        const uint32_t start = tick + step.startEighth * eighth_;
        const uint32_t length = step.lengthEighths * eighth_ - 20; // a little air between notes
        song_.Note(kMelody, start, static_cast<uint8_t>(pitch), velocity, length);
        if (style_.choir)
            song_.Note(kVoices, start, static_cast<uint8_t>(pitch - 12), 70, length);
        previousPitch_ = pitch;
    }
}

void Arranger::Chords_(uint32_t tick, int beats, const Chord& chord, bool lastBar)
{
    std::vector<uint8_t> voicing;
    // Folding every pitch class into one octave from 55 keeps successive chords close together: C
    // major becomes 60, 64 and 55.
    for (int pc : chord.pitchClasses)
        voicing.push_back(static_cast<uint8_t>(55 + (pc + 5) % 12)); // G3 to F#4
    // The final bar is held even in a pulsing style, so the song comes to rest.
    const bool pulse = style_.chordsOnEveryBeat && !lastBar;
    const int hits = pulse ? beats : 1;
    for (int hit = 0; hit < hits; ++hit) {
        // Waltzes leave the downbeat to the bass: "oom-pah-pah".
        if (pulse && beats == 3 && hit == 0)
            continue;
        const uint32_t length = pulse ? 2 * eighth_ - 60 : beats * 2 * eighth_ - 10;
        for (uint8_t note : voicing)
            song_.Note(kChords, tick + hit * 2 * eighth_, note, hit == 0 ? 78 : 66, length);
    }
}

void Arranger::Bass_(uint32_t tick, int beats, const Chord& chord, bool lastBar)
{
    // Roots lie between 36 and 47, below the chord voicing, which starts at 55.
    const uint8_t root = static_cast<uint8_t>(36 + chord.root);
    if (lastBar || beats == 3) {
        song_.Note(kBass, tick, root, 100, beats * 2 * eighth_ - 40);
        return;
    }
    // Three, one and four eighths fill a 4/4 bar, with the fifth above the root on beat three.
    song_.Note(kBass, tick, root, 100, 3 * eighth_ - 20);
    song_.Note(kBass, tick + 3 * eighth_, root, 80, eighth_ - 20);
    song_.Note(kBass, tick + 4 * eighth_, static_cast<uint8_t>(root + 7), 90, 4 * eighth_ - 40);
}

void Arranger::Drums_(uint32_t tick, uint32_t bar, int beats, bool lastBar)
{
    const auto hit = [&](int eighth, uint8_t drum, uint8_t velocity) {
        song_.Note(kDrums, tick + eighth * eighth_, drum, velocity, 60);
    };
    // Bars 1, 5, 9 and so on open a phrase with a crash.
    if ((bar - 1) % kPhraseBars == 0 || lastBar)
        hit(0, kCrash, 100);
    if (lastBar) {
        hit(0, kKick, 110);
        return;
    }
    if (beats == 3) {
        hit(0, kKick, 96);
        hit(0, kRide, 70);
        hit(2, kPedalHat, 60);
        hit(4, kPedalHat, 60);
        return;
    }
    // The fill falls in the bar where Rhythm_ holds the tune's long note, and its toms replace
    // hat, kick and snare for the last four eighths.
    const bool fill = bar % kPhraseBars == 0 && style_.busyMelody;
    for (int eighth = 0; eighth < 8; ++eighth) {
        if (fill && eighth >= 4) {
            static const uint8_t kToms[] = {kTopTom, kHighTom, kMidTom, kLowTom};
            hit(eighth, kToms[eighth - 4], 100);
            continue;
        }
        hit(eighth, kClosedHat, eighth % 2 ? 50 : 72);
        if (eighth == 0 || eighth == 4 || (style_.busyMelody && eighth == 5))
            hit(eighth, kKick, 100);
        if (eighth == 2 || eighth == 6)
            hit(eighth, kSnare, 90);
    }
}

void Arranger::Bar(uint32_t bar, int beats, const std::string& symbol, KeyArea key, bool lastBar)
{
    const Chord chord = ParseChord(symbol);
    const uint32_t tick = song_.BarTick(bar);
    Melody_(tick, bar, beats, chord, key, lastBar);
    Chords_(tick, beats, chord, lastBar);
    Bass_(tick, beats, chord, lastBar);
    Drums_(tick, bar, beats, lastBar);
}

} // namespace demo
