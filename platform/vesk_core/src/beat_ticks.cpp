/*
 * Rewrites a song's beats according to its click edits and lists the resulting beat ticks.
 * ApplyClickEdits copies the beats into a linked list, and each edit replaces the beats in its
 * region with evenly spaced ones, working on the outcome of the edits before it. CreateBeatTicks
 * then keeps the ticks below the song length. The searches rely on beats and meters being in tick
 * order.
 */
#include "vesk_core/beat_ticks.h"

#include <iterator>
#include <string>

namespace {

using BeatList = std::list<TL::BarsBeats>;
using BeatIterator = BeatList::iterator;

// The last meter at or before the tick, or null when the first one comes later. The pointer refers
// into the given sequence.
const TL::Meter* MeterInEffectAt(const TL::TimelineSequence<TL::Meter>& meters, uint32_t tick)
{
    const TL::Meter* found = nullptr;
    for (const TL::Meter& meter : meters) {
        if (meter.tick > tick)
            break;
        found = &meter;
    }
    return found;
}

// Ticks between two beats inside the click edit; 0 when the edit cannot be applied.
uint64_t ClickInterval(const CL::Click& click, const TL::TimelineSequence<TL::Meter>& meters,
                       uint16_t ticksPerQuarter)
{
    const TL::Meter* meter = MeterInEffectAt(meters, click.start());
    if (meter == nullptr)
        return 0;
    // A quarter has 24 MIDI clocks, so 480 ticks per quarter make 20 ticks a clock, and a click of
    // 12 clocks spans 240 ticks. Below 24 ticks per quarter the integer division gives 0 and the
    // edit is skipped.
    return uint64_t{click.ClocksPerClick(meter->thirty_seconds_per_quarter)} * (ticksPerQuarter / 24u);
}

BeatIterator FirstAtOrAfter(BeatIterator from, BeatIterator last, uint64_t tick)
{
    while (from != last && from->tick < tick)
        ++from;
    return from;
}

TL::BarsBeats MakeBeat(const TL::BarsBeats& pattern, uint32_t tick, uint32_t beat, const std::string& label)
{
    TL::BarsBeats made = pattern;
    made.tick = tick;
    made.beat = beat;
    made.set_bar_number(label);
    return made;
}

// Continues the count through the rest of a bar whose earlier beats were replaced, stopping before
// the next beat 1; bar labels stay as they are.
void RenumberUntilDownbeat(BeatIterator from, BeatIterator last, uint32_t firstBeat)
{
    if (from == last || from->beat == 1)
        return;
    for (uint32_t beat = firstBeat; from != last && from->beat != 1; ++from)
        from->beat = beat++;
}

// The first beat at or after start anchors the new grid and keeps its number. With beats each 480
// ticks from 0, end 1920 and interval 240, the beats at 0 to 1440 give way to eight at 0, 240 up
// to 1680, and the one at 1920 stays.
void RebeatRegion(BeatList& beats, uint32_t start, uint32_t end, uint64_t interval)
{
    const BeatIterator first = FirstAtOrAfter(beats.begin(), beats.end(), start);
    if (first == beats.end())
        return;

    BeatList added{*first};
    uint32_t beat = first->beat + 1;
    std::string label = first->bar_number();
    BeatIterator next = std::next(first);
    uint64_t tick = uint64_t{first->tick} + interval;

    // One interval fills the region, so the anchor alone remains and the old beats before end are
    // dropped.
    if (tick == end) {
        next = FirstAtOrAfter(next, beats.end(), tick);
    } else {
        while (tick < end) {
            if (next != beats.end() && tick >= next->tick) {
                next = FirstAtOrAfter(next, beats.end(), tick);
                // Landing exactly on an old beat of another bar takes over that bar's label and
                // restarts the count at 1.
                if (next != beats.end() && next->tick == tick) {
                    if (next->bar_number() != label) {
                        label = next->bar_number();
                        beat = 1;
                    }
                    ++next;
                }
            }
            added.push_back(MakeBeat(*first, static_cast<uint32_t>(tick), beat, label));
            ++beat;
            tick += interval;
            // When the grid meets end, the old beats still before it go too. Otherwise those after
            // the last new beat are kept and renumbered.
            if (tick == end) {
                next = FirstAtOrAfter(next, beats.end(), tick);
                break;
            }
        }
    }

    // Read before the splice, which empties the added list. Erasing and splicing list nodes leaves
    // next valid for the renumbering.
    const uint32_t lastAddedBeat = added.back().beat;
    beats.erase(first, next);
    beats.splice(next, added);
    RenumberUntilDownbeat(next, beats.end(), lastAddedBeat + 1);
}

} // namespace

TL::TimelineSequence<TL::BarsBeats> ApplyClickEdits(const TL::TimelineSequence<TL::BarsBeats>& barsBeats,
                                                    const cmn::SequenceTemplate<CL::Click>& clicks,
                                                    const TL::TimelineSequence<TL::Meter>& meters,
                                                    uint16_t ticksPerQuarter)
{
    BeatList beats(barsBeats.begin(), barsBeats.end());
    for (const CL::Click& click : clicks) {
        const uint64_t interval = ClickInterval(click, meters, ticksPerQuarter);
        if (interval != 0)
            RebeatRegion(beats, click.start(), click.end(), interval);
    }
    TL::TimelineSequence<TL::BarsBeats> result;
    result.elements().assign(beats.begin(), beats.end());
    return result;
}

std::list<uint32_t> CreateBeatTicks(const TL::TimelineSequence<TL::BarsBeats>& barsBeats,
                                    const cmn::SequenceTemplate<CL::Click>& clicks,
                                    const TL::TimelineSequence<TL::Meter>& meters, uint32_t songLength,
                                    uint16_t ticksPerQuarter)
{
    std::list<uint32_t> ticks;
    for (const TL::BarsBeats& beat : ApplyClickEdits(barsBeats, clicks, meters, ticksPerQuarter)) {
        // A beat exactly at songLength is left out; tick order lets the loop stop here.
        if (beat.tick >= songLength)
            break;
        ticks.push_back(beat.tick);
    }
    return ticks;
}
