/*
 * Collects a song description through chained calls and turns it into MIDI bytes on request. The
 * setters store their values unchecked, so a bad tempo, meter or note only throws when the file is
 * built and the SMF writer sees it. Bar and beat positions are worked out from the meters and the
 * resolution stored at the time of the call, so set those first.
 */
#include "platform_testing/song_builder.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform_testing/smf_writer.h"
#include "vesk_core/events.h"

namespace vesk::fixtures {

LogEvent LogEvent::From(const cmn::VeskEvent& event)
{
    LogEvent e;
    e.code = event.code();
    e.start = event.start();
    e.end = event.end();
    e.id = event.EventId();
    e.intValue = event.int_value();
    e.floatValue = event.float_value();
    // For other event codes the text keeps its default.
    if (event.code() == CL::Marker::evt_code)
        e.text = event.value(); // the marker's name
    e.oscMessage = event.osc_properties().Message();
    e.networkId = event.osc_properties().NetworkId();
    e.versionTarget = event.VersionTarget();
    e.sfxName = event.sfx_properties().name;
    return e;
}

SongBuilder::SongBuilder(std::string number, std::string name)
{
    spec_.number = std::move(number);
    spec_.name = std::move(name);
}

SongBuilder& SongBuilder::TicksPerQuarter(uint16_t ticks)
{
    spec_.ticksPerQuarter = ticks;
    return *this;
}

SongBuilder& SongBuilder::Start(uint32_t tick)
{
    spec_.start = tick;
    return *this;
}

SongBuilder& SongBuilder::End(uint32_t tick)
{
    spec_.end = tick;
    return *this;
}

SongBuilder& SongBuilder::Bars(uint32_t count)
{
    // The song ends where the bar after the last one starts: four bars of 4/4 at 480 ticks per
    // quarter end at 7680. The tick is fixed here, so meters or a resolution set later do not move
    // it.
    return End(BarTick(count + 1));
}

SongBuilder& SongBuilder::Audio(uint32_t startTick, uint32_t endTick)
{
    spec_.audio = {startTick, endTick};
    return *this;
}

SongBuilder& SongBuilder::Meter(uint32_t tick, uint8_t numerator, uint8_t denominator, uint8_t clocksPerClick,
                                uint8_t thirtySecondsPerQuarter)
{
    spec_.meters.push_back({tick, numerator, denominator, clocksPerClick, thirtySecondsPerQuarter});
    return *this;
}

SongBuilder& SongBuilder::Tempo(uint32_t tick, double bpm)
{
    spec_.tempos.emplace_back(tick, bpm);
    return *this;
}

SongBuilder& SongBuilder::Key(uint32_t tick, int8_t sharpsOrFlats, bool minor)
{
    spec_.keys.push_back({tick, {sharpsOrFlats, minor}});
    return *this;
}

SongBuilder& SongBuilder::Page(uint32_t tick, uint32_t page)
{
    spec_.pages.emplace_back(tick, page);
    return *this;
}

SongBuilder& SongBuilder::BarLabel(uint32_t bar, std::string label)
{
    // A second label for the same bar replaces the first.
    spec_.barLabels[bar] = std::move(label);
    return *this;
}

SongBuilder& SongBuilder::Track(TrackSpec track)
{
    spec_.tracks.push_back(std::move(track));
    return *this;
}

SongBuilder& SongBuilder::Note(uint8_t channel, uint32_t tick, uint8_t note, uint8_t velocity,
                               uint32_t duration)
{
    spec_.notes.push_back({channel, tick, note, velocity, duration});
    return *this;
}

SongBuilder& SongBuilder::Click(ClickSpec click)
{
    spec_.click = click;
    return *this;
}

SongBuilder& SongBuilder::RawMidi(std::vector<uint8_t> smf)
{
    spec_.rawMidi = std::move(smf);
    return *this;
}

SongBuilder& SongBuilder::Attacca(uint8_t state)
{
    spec_.attacca = state;
    return *this;
}

SongBuilder& SongBuilder::NotInChangeLog()
{
    spec_.inChangeLog = false;
    return *this;
}

SongBuilder& SongBuilder::Event(LogEvent event)
{
    spec_.events.push_back(std::move(event));
    return *this;
}

SongBuilder& SongBuilder::Event(const cmn::VeskEvent& event)
{
    // The converted argument selects the LogEvent overload, so this does not call itself.
    return Event(LogEvent::From(event));
}

std::vector<MeterSpec> SongBuilder::SortedMeters_() const
{
    // Works on a copy, so the stored meters keep the order in which they were added.
    std::vector<MeterSpec> meters = spec_.meters;
    std::stable_sort(meters.begin(), meters.end(),
                     [](const auto& a, const auto& b) { return a.tick < b.tick; });
    // The last of several meters at one tick holds, as a MIDI reader sees them.
    std::vector<MeterSpec> unique;
    for (const auto& m : meters) {
        if (!unique.empty() && unique.back().tick == m.tick)
            unique.back() = m;
        else
            unique.push_back(m);
    }
    // A default meter covers the time before the first given one. The list is therefore never
    // empty, which BarTick and BeatTicksAt rely on.
    if (unique.empty() || unique.front().tick != 0)
        unique.insert(unique.begin(), MeterSpec{});
    return unique;
}

uint32_t SongBuilder::BarTick(uint32_t bar) const
{
    if (bar == 0)
        throw std::invalid_argument("bars are counted from 1");
    const auto meters = SortedMeters_();
    uint32_t tick = 0;
    size_t current = 0;
    // Walks from bar 1 at tick 0, one bar per step, because each bar's length depends on the meter
    // in force there.
    for (uint32_t n = 1; n < bar; ++n) {
        const auto& m = meters[current];
        // The beat length is divided out first, in whole ticks: 6/8 at 480 ticks per quarter has
        // beats of 1920 / 8 = 240 and bars of 1440.
        uint32_t next = tick + m.numerator * (spec_.ticksPerQuarter * 4u / m.denominator);
        // A meter change always starts a bar, even if it cuts the current one short. In 4/4 at
        // 480, bar 2 starts at 1920 and would end at 3840, but a change at 2880 makes bar 3 start
        // there.
        if (current + 1 < meters.size() && next >= meters[current + 1].tick)
            next = meters[++current].tick;
        tick = next;
    }
    return tick;
}

uint32_t SongBuilder::BeatTicksAt(uint32_t tick) const
{
    const auto meters = SortedMeters_();
    // Searching from the back makes the first match the latest meter at or before the tick.
    auto inForce =
        std::find_if(meters.rbegin(), meters.rend(), [tick](const auto& m) { return m.tick <= tick; });
    return spec_.ticksPerQuarter * 4u / inForce->denominator;
}

std::vector<uint8_t> SongBuilder::MidiFile() const
{
    // Raw bytes replace everything else in the description and are returned as they are.
    if (spec_.rawMidi)
        return *spec_.rawMidi;

    SmfWriter writer(spec_.ticksPerQuarter);
    // With no end set, zero lets each track end at its own last event.
    const uint32_t end = spec_.end.value_or(0);

    // The first track carries the name, tempos, meters and keys, and is written even when the song
    // has no notes.
    SmfTrack& conductor = writer.AddTrack().Name(spec_.name).EndAt(end);
    for (const auto& [tick, bpm] : spec_.tempos)
        conductor.TempoBpm(tick, bpm);
    // Meters go out as given, duplicates included. The track's stable sort keeps the last one at a
    // tick last, so a reader ends up with the meter that SortedMeters_ keeps.
    for (const auto& m : spec_.meters)
        conductor.TimeSignature(m.tick, m.numerator, m.denominator, m.clocksPerClick,
                                m.thirtySecondsPerQuarter);
    for (const auto& [tick, key] : spec_.keys)
        conductor.KeySignature(tick, key.first, key.second);

    // One track per channel in ascending order, whether the channel comes from a track spec, from
    // notes or from both.
    std::set<uint8_t> channels;
    for (const auto& t : spec_.tracks)
        channels.insert(t.channel);
    for (const auto& n : spec_.notes)
        channels.insert(n.channel);

    for (uint8_t channel : channels) {
        SmfTrack& track = writer.AddTrack().EndAt(end);
        // The first spec for a channel is used and later ones for it are ignored. A channel that
        // only has notes gets no name, program, volume or pan.
        auto spec = std::find_if(spec_.tracks.begin(), spec_.tracks.end(),
                                 [channel](const TrackSpec& t) { return t.channel == channel; });
        if (spec != spec_.tracks.end()) {
            // These settings also take effect before a note at tick 0, because the track ranks
            // them ahead of note-ons.
            track.Name(spec->name)
                .ProgramChange(0, channel, spec->program)
                .Controller(0, channel, 7, spec->volume)
                .Controller(0, channel, 10, spec->pan);
        }
        for (const auto& n : spec_.notes) {
            if (n.channel == channel)
                track.Note(n.tick, n.channel, n.note, n.velocity, n.duration);
        }
    }
    return writer.Bytes();
}

} // namespace vesk::fixtures
