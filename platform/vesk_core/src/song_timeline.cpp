/*
 * Builds a song's timeline in two stages. The first sets the range and audio range and gathers
 * tempo, meter and key events from the MIDI tracks; the second lays out the beats, then labels the
 * bars and adds the pages. Counting and laying out beats walk the same meter stretches, so the
 * count is the exact size to reserve. The second stage relies on what the first leaves behind: a
 * set length and sorted meters that begin at tick 0. Invalid data ends in a std::runtime_error.
 */
#include "song_timeline.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace vesk_midi::showdata {
namespace {

constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;
constexpr uint8_t kMetaKeySignature = 0x59;
// 60000000 / 500000 = 120 quarters a minute.
constexpr uint32_t kDefaultUsPerQuarter = 500000;
// 2^7 = 128 is the largest power of two that fits the uint8_t denominator; 2^8 would wrap to 0,
// and BeatLength divides by it.
constexpr uint8_t kMaxDenominatorPower = 7;

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what);
}

std::string At(uint32_t tick)
{
    return " at tick " + std::to_string(tick);
}

// The readers index the data bytes directly, so each calls this before touching them.
void RequireLength(const MidiEvent& e, size_t length, const char* kind)
{
    if (e.MetaData().size() != length)
        Fail(std::string(kind) + " meta event of " + std::to_string(e.MetaData().size()) + " bytes" +
             At(e.tick));
}

TL::Tempo ReadTempo(const MidiEvent& e)
{
    RequireLength(e, 3, "tempo");
    const auto d = e.MetaData();
    TL::Tempo tempo;
    tempo.tick = e.tick;
    // Three bytes, most significant first: 07 A1 20 is 0x07A120 = 500000.
    tempo.us_per_quarter = (uint32_t(d[0]) << 16) | (uint32_t(d[1]) << 8) | d[2];
    if (tempo.us_per_quarter == 0)
        Fail("tempo of 0 microseconds per quarter" + At(e.tick));
    return tempo;
}

TL::Meter ReadMeter(const MidiEvent& e)
{
    RequireLength(e, 4, "time signature");
    const auto d = e.MetaData();
    if (d[0] == 0)
        Fail("time signature with 0 beats" + At(e.tick));
    if (d[1] > kMaxDenominatorPower)
        Fail("time signature denominator 2^" + std::to_string(d[1]) + " too small a note" + At(e.tick));
    TL::Meter meter;
    meter.tick = e.tick;
    meter.numerator = d[0];
    // The byte holds the power of two: 3 gives 1 << 3 = 8, as in 6/8.
    meter.denominator = static_cast<uint8_t>(1u << d[1]);
    // A zero in either of the last two bytes is replaced by the usual 24 clocks per click or 8
    // thirty-seconds per quarter.
    meter.clocks_per_click = d[2] == 0 ? 24 : d[2];
    meter.thirty_seconds_per_quarter = d[3] == 0 ? 8 : d[3];
    return meter;
}

TL::Key ReadKey(const MidiEvent& e)
{
    RequireLength(e, 2, "key signature");
    const auto d = e.MetaData();
    // Flats are negative in two's complement: 0xFD reads as -3, three flats.
    const int sharps = static_cast<int8_t>(d[0]);
    if (sharps < -7 || sharps > 7 || d[1] > 1)
        Fail("invalid key signature" + At(e.tick));
    TL::Key key;
    key.tick = e.tick;
    key.mode = d[1];
    // Widened with its sign, so -3 is stored as 0xFFFD, which Keys::keyNameFromSig casts back to
    // int16_t.
    key.signature = static_cast<uint16_t>(static_cast<int16_t>(sharps));
    return key;
}

// Sorts by tick keeping input order at equal ticks, then keeps the last element of each tick.
template <class T>
void MergeByTick(std::vector<T>& items)
{
    // Tracks are read one after another, so ticks arrive out of order. A sort that was not stable
    // could let an earlier event win: items at ticks 0, 480 and 0 must leave the third and then
    // the second.
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.tick < b.tick; });
    std::vector<T> merged;
    merged.reserve(items.size());
    for (const T& item : items) {
        if (!merged.empty() && merged.back().tick == item.tick)
            merged.back() = item;
        else
            merged.push_back(item);
    }
    items.swap(merged);
}

void ReadMetaEvents(const MidiFile& midi, TL::Timeline& timeline)
{
    auto& tempos = timeline.GetTempos().elements();
    auto& meters = timeline.GetMeters().elements();
    auto& keys = timeline.GetKeys().elements();
    for (const auto& track : midi.tracks) {
        for (const MidiEvent& e : track) {
            if (!e.IsMeta())
                continue;
            switch (e.MetaType()) {
            case kMetaTempo:
                tempos.push_back(ReadTempo(e));
                break;
            case kMetaTimeSignature:
                meters.push_back(ReadMeter(e));
                break;
            case kMetaKeySignature:
                keys.push_back(ReadKey(e));
                break;
            default:
                break;
            }
        }
    }
    MergeByTick(tempos);
    MergeByTick(meters);
    MergeByTick(keys);

    // Only after the merge does the front element show whether tick 0 is covered. With a first
    // tempo at tick 960 the default governs ticks 0 to 959. Keys get no default, so their list may
    // stay empty.
    if (tempos.empty() || tempos.front().tick != 0)
        tempos.insert(tempos.begin(), TL::Tempo{0, kDefaultUsPerQuarter});
    // Beats are laid out from the first meter onwards, so without one at tick 0 the opening of the
    // song would have none.
    if (meters.empty() || meters.front().tick != 0)
        meters.insert(meters.begin(), TL::Meter{0, 4, 4, 24, 8});
}

// Ticks in one beat: at 480 ticks per quarter a 6/8 meter gives 1920 / 8 = 240. A remainder fails,
// because rounded beats would drift away from the meter.
uint64_t BeatLength(const TL::Meter& meter, uint16_t ticksPerQuarter)
{
    const uint32_t wholeNote = 4u * ticksPerQuarter;
    if (wholeNote % meter.denominator != 0)
        Fail("meter " + meter.as_string() + At(meter.tick) + " has beats of a fraction of a tick");
    return wholeNote / meter.denominator;
}

// Calls add(meter, first tick, end tick) for each meter's stretch below the song's end.
template <class Add>
void ForEachMeterStretch(const TL::Timeline& timeline, Add add)
{
    const auto& meters = timeline.GetMeters().elements();
    for (size_t i = 0; i < meters.size() && meters[i].tick < timeline.length; ++i) {
        // A stretch ends at the next meter or the song's end, whichever comes first. The bounds
        // are 64 bits wide so that stepping by beats cannot wrap near the top of the 32-bit tick
        // range.
        const uint64_t end =
            i + 1 < meters.size() ? std::min(meters[i + 1].tick, timeline.length) : timeline.length;
        add(meters[i], uint64_t{meters[i].tick}, end);
    }
}

// One element per beat below the end tick; each meter starts a new bar at its tick. Returns the
// index of every bar's first beat.
std::vector<size_t> BuildBeats(TL::Timeline& timeline, uint16_t ticksPerQuarter)
{
    auto& beats = timeline.GetBarsBeats().elements();
    // This also enforces the limit per song, so an oversized song fails before any beat is stored.
    beats.reserve(CountBeats(timeline, ticksPerQuarter));
    std::vector<size_t> barStarts;
    ForEachMeterStretch(timeline, [&](const TL::Meter& meter, uint64_t start, uint64_t end) {
        const uint64_t beatLength = BeatLength(meter, ticksPerQuarter);
        uint32_t beatInBar = 1;
        // At 480 ticks per quarter, 4/4 over 2000 ticks gives beats at 0, 480, 960, 1440 and 1920;
        // the last one opens bar 2 and is cut short.
        for (uint64_t t = start; t < end; t += beatLength) {
            if (beatInBar == 1)
                barStarts.push_back(beats.size());
            TL::BarsBeats beat;
            beat.tick = static_cast<uint32_t>(t);
            beat.beat = beatInBar;
            // The current bar is already in barStarts, so the size is its number counted from 1,
            // and the numbering runs on across meter changes.
            beat.set_bar_number(std::to_string(barStarts.size()));
            beats.push_back(beat);
            beatInBar = beatInBar == meter.numerator ? 1 : beatInBar + 1;
        }
    });
    return barStarts;
}

void ApplyBarLabels(TL::Timeline& timeline, const std::vector<size_t>& barStarts,
                    const std::vector<std::pair<uint32_t, std::string>>& labels)
{
    auto& beats = timeline.GetBarsBeats().elements();
    for (const auto& [bar, label] : labels) {
        if (bar == 0 || bar > barStarts.size())
            Fail("bar_labels names bar " + std::to_string(bar) + " but the song has " +
                 std::to_string(barStarts.size()) + " bars");
        // bar_number() reads up to the first zero byte, so a label containing one would come back
        // shortened.
        if (label.empty() || label.size() > TL::BarsBeats::kLabelSize ||
            label.find('\0') != std::string::npos)
            Fail("bar label \"" + label + "\" must have 1 to 8 bytes");
        // One past the bar's last beat; the final bar has no successor and runs to the end of the
        // list.
        const size_t end = bar < barStarts.size() ? barStarts[bar] : beats.size();
        for (size_t i = barStarts[bar - 1]; i < end; ++i)
            beats[i].set_bar_number(label);
    }
    // Checked once all labels are in place, because a given label can also clash with a default
    // number: calling bar 3 "5" fails while bar 5 keeps its own number, but passes if bar 5 is
    // renamed too.
    std::unordered_set<std::string> seen;
    for (size_t start : barStarts) {
        const std::string label = beats[start].bar_number();
        if (!seen.insert(label).second)
            Fail("bar label \"" + label + "\" is used twice");
    }
}

void AddPages(TL::Timeline& timeline, const std::vector<std::pair<uint32_t, uint32_t>>& pages)
{
    auto& pageNums = timeline.GetPageNums().elements();
    for (const auto& [tick, page] : pages) {
        if (page == 0)
            Fail("page 0" + At(tick) + "; pages count from 1");
        pageNums.push_back(TL::PageNum{tick, page});
    }
    // Pages may be given in any order. Unlike the meta events, two at the same tick both stay, in
    // the order given.
    std::stable_sort(pageNums.begin(), pageNums.end(),
                     [](const TL::PageNum& a, const TL::PageNum& b) { return a.tick < b.tick; });
}

// The end of the longest track. Without tracks it is 0, which the range check in
// BuildTimelineFrame refuses.
uint32_t DefaultEnd(const MidiFile& midi)
{
    return midi.trackEndTicks.empty()
               ? 0
               : *std::max_element(midi.trackEndTicks.begin(), midi.trackEndTicks.end());
}

} // namespace

TL::Timeline BuildTimelineFrame(const SongEnvelope& song, const MidiFile& midi)
{
    TL::Timeline timeline;
    timeline.title = song.name;
    timeline.start_tick = song.start;
    timeline.length = song.end.value_or(DefaultEnd(midi));
    if (timeline.start_tick >= timeline.length)
        Fail("start tick " + std::to_string(timeline.start_tick) + " is not before end tick " +
             std::to_string(timeline.length));
    // Without an audio range the song's own range stands in. A given one may be empty, with start
    // equal to end, which the song's range may not.
    const auto audio = song.audio.value_or(std::make_pair(timeline.start_tick, timeline.length));
    if (audio.first > audio.second)
        Fail("audio start " + std::to_string(audio.first) + " is after audio end " +
             std::to_string(audio.second));
    timeline.audio_start = audio.first;
    timeline.audio_end = audio.second;
    ReadMetaEvents(midi, timeline);
    return timeline;
}

size_t CountBeats(const TL::Timeline& frame, uint16_t ticksPerQuarter)
{
    uint64_t count = 0;
    ForEachMeterStretch(frame, [&](const TL::Meter& meter, uint64_t start, uint64_t end) {
        const uint64_t beatLength = BeatLength(meter, ticksPerQuarter);
        // Rounds up, so a beat cut off by the end still counts: (2000 + 479) / 480 = 5, as many as
        // BuildBeats lays out.
        count += (end - start + beatLength - 1) / beatLength;
    });
    if (count > kMaxBeatsPerSong)
        Fail("more than " + std::to_string(kMaxBeatsPerSong) + " beats");
    return static_cast<size_t>(count);
}

// Meant for one call per frame: beats and pages are appended, so a second call would add them
// again. Labels follow the beats because they overwrite the default bar numbers.
void CompleteTimeline(TL::Timeline& frame, const SongEnvelope& song, uint16_t ticksPerQuarter)
{
    const auto barStarts = BuildBeats(frame, ticksPerQuarter);
    ApplyBarLabels(frame, barStarts, song.barLabels);
    AddPages(frame, song.pages);
}

} // namespace vesk_midi::showdata
