/*
 * Turns a song and its change log into tables that playback looks up by tick. The constructor
 * builds them once, and the queries only read them. Spans are half-open: the start tick belongs to
 * a span, the end tick does not.
 */
#include "playback_song.h"

#include <algorithm>
#include <limits>

#include "vesk_core/song_log.h"

namespace {

const cmn::SequenceTemplate<CL::Click>& ClickEditsOf(const CL::SongLog* songLog)
{
    // Static, so the returned reference stays valid after the call.
    static const CL::EventSequence<CL::Click> none;
    return songLog != nullptr ? songLog->GetClicks() : none;
}

template <class Event, class Value>
std::vector<PlaybackSong::SpanValue> SpansOf(const cmn::SequenceTemplate<Event>& events, Value value)
{
    std::vector<PlaybackSong::SpanValue> spans;
    for (const Event& event : events)
        if (event.start() < event.end())
            spans.push_back({event.start(), event.end(), value(event)});
    // Stable, so edits with the same start keep their order and ValueAt, which searches from the
    // back, finds the last of them.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    return spans;
}

// The value of the latest-starting span that holds the tick.
double ValueAt(const std::vector<PlaybackSong::SpanValue>& spans, uint32_t tick, double outside)
{
    // With spans 0 to 100 of value 2 and 40 to 60 of value 5, tick 50 gives 5 and tick 60 gives 2.
    // The search goes on past spans that have ended, since an earlier one may reach further.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span)
        if (span->start <= tick && tick < span->end)
            return span->value;
    return outside;
}

std::vector<uint32_t> StopsOf(const CL::SongLog* songLog)
{
    std::vector<uint32_t> stops;
    if (songLog == nullptr)
        return stops;
    const auto ends = [&stops](const auto& sequence) {
        for (const auto& event : sequence)
            stops.push_back(event.end());
    };
    const auto bounds = [&stops](const auto& sequence) {
        for (const auto& event : sequence) {
            stops.push_back(event.start());
            stops.push_back(event.end());
        }
    };
    ends(songLog->GetVamps());
    ends(songLog->GetRepeats());
    ends(songLog->GetFermatas());
    bounds(songLog->GetTranspositions());
    bounds(songLog->GetTempoScales());
    // A stretch that starts at an OSC cue hands the cue over with the delay of its own tick.
    for (const CL::Osc& cue : songLog->GetOscs())
        stops.push_back(cue.start());
    // NextStopAfter searches by halves and needs ascending order.
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

} // namespace

// Members are built in the order of their declaration, not of this list: tempo_ must stay declared
// before clock_, and events_ and click_ before renderer_.
PlaybackSong::PlaybackSong(const vesk_midi::SongData& song, const CL::SongLog* songLog,
                           const sequencer::MixerState& mixer)
    : number_(song.GetSongNumber())
    , startTick_(song.GetSongStartTickIndex())
    , tempo_(song)
    , clock_(tempo_, song.GetTicksPerQuarter(), startTick_)
    , events_(song)
    , click_(song, ClickEditsOf(songLog))
    , renderer_(events_, click_, mixer)
    , stops_(StopsOf(songLog))
{
    // The span tables stay empty, so every tick has transposition 0 and tempo scale 1.
    if (songLog == nullptr)
        return;
    transpositions_ = SpansOf(songLog->GetTranspositions(), [](const CL::Transpose& edit) {
        return static_cast<double>(edit.int_value());
    });
    tempoScales_ =
        SpansOf(songLog->GetTempoScales(), [](const CL::TempoScale& edit) { return edit.PlayableFactor(); });
}

uint32_t PlaybackSong::NextStopAfter(uint32_t tick) const
{
    // Strictly after the tick: with stops at 480 and 960, tick 480 gives 960, so a stretch that
    // begins on a stop still has a length.
    const auto next = std::upper_bound(stops_.begin(), stops_.end(), tick);
    return next != stops_.end() ? *next : std::numeric_limits<uint32_t>::max();
}

int PlaybackSong::TranspositionAt(uint32_t tick) const
{
    return static_cast<int>(ValueAt(transpositions_, tick, 0.0));
}

double PlaybackSong::TempoScaleAt(uint32_t tick) const
{
    return ValueAt(tempoScales_, tick, 1.0);
}

double PlaybackSong::SecondsFromStart(uint32_t tick) const
{
    return tempo_.SecondsAt(tick) - tempo_.SecondsAt(startTick_);
}
