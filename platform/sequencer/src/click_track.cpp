/*
 * Builds a song's whole click once, in the constructor, and hands out copies of parts of it. The
 * edited beats are first reduced to strictly rising ticks below the song's length, which keeps the
 * events in tick order, and Range relies on that order for its binary searches. The volume is
 * applied to the copies only.
 */
#include "sequencer/click_track.h"

#include <algorithm>

#include "vesk_core/beat_ticks.h"

namespace sequencer {

namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kFullVelocity = 127;

// A click note lasts a thirty-second note, at most half the way to the next beat.
uint32_t NoteLength(uint32_t ticksPerQuarter, uint32_t ticksToNext)
{
    // With 480 ticks a quarter and the next beat 480 away this is min(60, 240) = 60. With the next
    // beat 1 tick away, 0 is raised to 1, so the note-off falls on that beat's tick but is stored
    // ahead of its note-on.
    return std::max<uint32_t>(1, std::min(ticksPerQuarter / 8, ticksToNext / 2));
}

} // namespace

ClickTrack::ClickTrack(const vesk_midi::SongData& song, const cmn::SequenceTemplate<CL::Click>& clickEdits)
{
    const TL::Timeline& timeline = song.GetTimeline();
    const uint16_t ticksPerQuarter = song.GetTicksPerQuarter();
    std::vector<TL::BarsBeats> beats;
    for (const TL::BarsBeats& beat :
         ApplyClickEdits(timeline.GetBarsBeats(), clickEdits, timeline.GetMeters(), ticksPerQuarter)) {
        if (beat.tick >= timeline.length)
            break;
        // Skipping a beat that does not advance keeps next - tick at 1 or more in the loop below.
        if (beats.empty() || beat.tick > beats.back().tick)
            beats.push_back(beat);
    }

    const vesk_midi::ClickSettings& click = song.GetClick();
    const uint8_t channel = click.channel & 0x0F;
    for (size_t i = 0; i < beats.size(); ++i) {
        const uint32_t next = i + 1 < beats.size() ? beats[i + 1].tick : timeline.length;
        const uint32_t tick = beats[i].tick;
        const uint8_t note = (beats[i].beat == 1 ? click.accentNote : click.beatNote) & 0x7F;
        events_.push_back({tick, {uint8_t(kNoteOn | channel), note, kFullVelocity}, 3});
        events_.push_back(
            {tick + NoteLength(ticksPerQuarter, next - tick), {uint8_t(kNoteOff | channel), note, 0}, 3});
    }
}

void ClickTrack::Range(uint32_t from, uint32_t to, uint8_t volume, std::vector<ScheduledEvent>& out) const
{
    if (volume == 0 || to <= from)
        return;
    const auto byTick = [](const ScheduledEvent& e, uint32_t tick) { return e.tick < tick; };
    const auto first = std::lower_bound(events_.begin(), events_.end(), from, byTick);
    const auto last = std::lower_bound(first, events_.end(), to, byTick);
    const uint8_t velocity = std::min(volume, kFullVelocity);
    for (auto it = first; it != last; ++it) {
        out.push_back(*it);
        if (it->IsNoteOn())
            out.back().bytes[2] = velocity;
    }
}

} // namespace sequencer
