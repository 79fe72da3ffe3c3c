/*
 * Turns two constant tables of General MIDI names into maps from name to program number. Melodic
 * instruments get their number from their place in the table, while drum kits carry theirs, as
 * those numbers have gaps. Each call builds a new map, and walking it goes by name, not by
 * program.
 */
#include "mixer/gm_program_names.h"

#include <array>
#include <utility>

namespace vesk::qt {

namespace {

// The instruments in program order, one General MIDI family of eight a group.
constexpr std::array<std::array<const char*, 8>, 16> kGmFamilies = {{
    {"Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky Tonk Piano",
     "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi"},
    {"Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells",
     "Dulcimer"},
    {"Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion",
     "Harmonica", "Tango Accordion"},
    {"Acoustic Guitar Nylon", "Acoustic Guitar Steel", "Electric Guitar Jazz", "Electric Guitar Clean",
     "Electric Guitar Muted", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics"},
    {"Acoustic Bass", "Electric Bass Finger", "Electric Bass Pick", "Fretless Bass", "Slap Bass 1",
     "Slap Bass 2", "Synth Bass 1", "Synth Bass 2"},
    {"Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp",
     "Timpani"},
    {"String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs",
     "Voice Oohs", "Synth Voice", "Orchestra Hit"},
    {"Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1",
     "Synth Brass 2"},
    {"Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet"},
    {"Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina"},
    {"Lead 1 (Square)", "Lead 2 (Sawtooth)", "Lead 3 (Calliope)", "Lead 4 (Chiff)", "Lead 5 (Charang)",
     "Lead 6 (Voice)", "Lead 7 (Fifths)", "Lead 8 (Bass + Lead)"},
    {"Pad 1 (New Age)", "Pad 2 (Warm)", "Pad 3 (Polysynth)", "Pad 4 (Choir)", "Pad 5 (Bowed)",
     "Pad 6 (Metallic)", "Pad 7 (Halo)", "Pad 8 (Sweep)"},
    {"FX 1 (Rain)", "FX 2 (Soundtrack)", "FX 3 (Crystal)", "FX 4 (Atmosphere)", "FX 5 (Brightness)",
     "FX 6 (Goblins)", "FX 7 (Echoes)", "FX 8 (Sci-Fi)"},
    {"Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bag Pipe", "Fiddle", "Shanai"},
    {"Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum",
     "Reverse Cymbal"},
    {"Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter",
     "Applause", "Gunshot"},
}};

// Program numbers counted from 0, like those of the instruments. The array's size is part of its
// type: a further kit needs a larger count, and a count larger than the list would leave entries
// with a null name.
constexpr std::array<std::pair<const char*, int>, 11> kGmDrumKits = {{
    {"Standard Drums", 0},
    {"Standard Drums 2", 1},
    {"Room Drums", 8},
    {"Power Drums", 16},
    {"Electronic Drums", 24},
    {"808/909 Drums", 25},
    {"Dance Drums", 26},
    {"Jazz Drums", 32},
    {"Brush Drums", 40},
    {"Orchestral Percussion", 48},
    {"SFX Kit", 56},
}};

} // namespace

// Counts through 16 families of eight, so a number is eight times the family's place plus the
// place within it, both from 0: Violin opens the sixth family and gets 5 * 8 + 0 = 40, and
// Gunshot, the very last, gets 15 * 8 + 7 = 127. Inserting or moving a name shifts the number of
// those after it.
std::map<QString, int> GmInstrumentsByName()
{
    std::map<QString, int> byName;
    int program = 0;
    // The names must differ: emplace keeps the first entry of a repeated name, and the later one's
    // number would be missing from the map, though the count would still move on.
    for (const auto& family : kGmFamilies)
        for (const char* name : family)
            byName.emplace(QString::fromUtf8(name), program++);
    return byName;
}

// Takes the numbers as listed: Jazz Drums is eighth in the table but gets 32. The numbers overlap
// with those of the instruments, 0 being both Standard Drums and Acoustic Grand Piano, so a caller
// has to know which of the two maps a number came from.
std::map<QString, int> GmDrumKitsByName()
{
    std::map<QString, int> byName;
    for (const auto& [name, program] : kGmDrumKits)
        byName.emplace(QString::fromUtf8(name), program);
    return byName;
}

} // namespace vesk::qt
