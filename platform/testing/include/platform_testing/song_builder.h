#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vesk_core/show_data.h"

namespace cmn {
class VeskEvent;
}

namespace vesk::fixtures {

// One change-log event with every field of the ".logdata" record, so tests can also store values
// the editor would refuse (inverted spans, duplicate ids).
struct LogEvent {
    uint8_t code = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    std::string id;
    int intValue = 0;
    double floatValue = 0.0;
    std::string text;
    std::string oscMessage;
    std::string networkId;
    uint32_t versionTarget = 0;
    std::string sfxName;

    static LogEvent From(const cmn::VeskEvent& event);
};

// Mixer defaults of one MIDI channel; written to the MIDI file (name, program, volume, pan) and
// to the song's track list.
struct TrackSpec {
    uint8_t channel = 0;
    std::string name;
    bool vocal = false;
    uint8_t volume = 100;
    uint8_t pan = 64;
    uint8_t program = 0;
};

struct NoteSpec {
    uint8_t channel = 0;
    uint32_t tick = 0;
    uint8_t note = 60;
    uint8_t velocity = 90;
    uint32_t duration = 0;
};

struct MeterSpec {
    uint32_t tick = 0;
    uint8_t numerator = 4;
    uint8_t denominator = 4;
    uint8_t clocksPerClick = 24;
    uint8_t thirtySecondsPerQuarter = 8;
};

// The show data's own click record.
using ClickSpec = vesk_midi::ClickSettings;

// Everything one song of a fixture show holds: its music (written as a Standard MIDI File) and
// its change-log entry.
struct SongSpec {
    std::string number;
    std::string name;
    uint16_t ticksPerQuarter = 480;
    std::optional<uint32_t> start, end;
    std::optional<std::pair<uint32_t, uint32_t>> audio;
    std::vector<MeterSpec> meters;
    std::vector<std::pair<uint32_t, double>> tempos;                // tick, beats per minute
    std::vector<std::pair<uint32_t, std::pair<int8_t, bool>>> keys; // tick, (sharps or flats, minor)
    std::vector<std::pair<uint32_t, uint32_t>> pages;               // tick, page from 1
    std::map<uint32_t, std::string> barLabels;                      // bar from 1, label
    std::vector<TrackSpec> tracks;
    std::vector<NoteSpec> notes;
    std::optional<ClickSpec> click;
    std::optional<std::vector<uint8_t>> rawMidi; // replaces the generated MIDI file
    uint8_t attacca = 0;
    bool inChangeLog = true;
    std::vector<LogEvent> events;
};

// Fluent set-up of one song. Bars follow the reader's rule: a bar holds numerator beats of one
// denominator note, and each meter starts a new bar at its tick.
class SongBuilder {
public:
    SongBuilder(std::string number, std::string name);

    SongBuilder& TicksPerQuarter(uint16_t ticks);
    SongBuilder& Start(uint32_t tick);
    SongBuilder& End(uint32_t tick);
    // Ends the song after this many bars of the meters given so far.
    SongBuilder& Bars(uint32_t count);
    SongBuilder& Audio(uint32_t startTick, uint32_t endTick);
    SongBuilder& Meter(uint32_t tick, uint8_t numerator, uint8_t denominator, uint8_t clocksPerClick = 24,
                       uint8_t thirtySecondsPerQuarter = 8);
    SongBuilder& Tempo(uint32_t tick, double bpm);
    SongBuilder& Key(uint32_t tick, int8_t sharpsOrFlats, bool minor = false);
    SongBuilder& Page(uint32_t tick, uint32_t page);
    SongBuilder& BarLabel(uint32_t bar, std::string label);
    SongBuilder& Track(TrackSpec track);
    SongBuilder& Note(uint8_t channel, uint32_t tick, uint8_t note, uint8_t velocity, uint32_t duration);
    SongBuilder& Click(ClickSpec click);
    SongBuilder& RawMidi(std::vector<uint8_t> smf);
    SongBuilder& Attacca(uint8_t state);
    // Leaves the song out of the change log (as a log made before the song existed).
    SongBuilder& NotInChangeLog();
    SongBuilder& Event(LogEvent event);
    SongBuilder& Event(const cmn::VeskEvent& event);

    // Tick at which a bar (counted from 1) starts.
    uint32_t BarTick(uint32_t bar) const;
    // Ticks of one beat of the meter in force at the tick.
    uint32_t BeatTicksAt(uint32_t tick) const;

    // The song's Standard MIDI File: a conductor track with tempos, meters and keys, then one track
    // per channel that has a TrackSpec or notes.
    std::vector<uint8_t> MidiFile() const;

    const SongSpec& Spec() const { return spec_; }

private:
    std::vector<MeterSpec> SortedMeters_() const;

    SongSpec spec_;
};

} // namespace vesk::fixtures
