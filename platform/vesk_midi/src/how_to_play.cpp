/*
 * Answers what is in force at the playback position by binary search over the song's entries,
 * which must therefore be in tick order. MakeSong copies and sorts them, SwapSong installs the
 * result, and Advance or Seek then only move the position. The getters work out their answer from
 * the position at each call, while the Update methods compare that answer with the last one
 * reported through Changed_. Tempo scale and transposition come from the shared UserControls
 * instead of the song.
 */
#include "vesk_midi/how_to_play.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "kit/format.h"
#include "vesk_core/song_log.h"
#include "vesk_midi/user_controls.h"

namespace {

// The tempo of a MIDI file before its first tempo entry: 120 quarters a minute.
constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;

template <class T>
void SortByTick(std::vector<T>& items)
{
    // Stable, so entries at the same tick keep their given order and the last of them is the one
    // in force.
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.tick < b.tick; });
}

template <class T>
auto FirstAfter(const std::vector<T>& items, uint32_t tick)
{
    return std::upper_bound(items.begin(), items.end(), tick,
                            [](uint32_t t, const T& item) { return t < item.tick; });
}

// The entry in force at the tick; the first one before it; nullptr without entries.
template <class T>
const T* InForceAt(const std::vector<T>& items, uint32_t tick)
{
    if (items.empty())
        return nullptr;
    // With entries at ticks 0 and 960, tick 960 finds the end and steps back to the entry at 960,
    // while tick 959 steps back to the one at 0.
    const auto after = FirstAfter(items, tick);
    return after == items.begin() ? &items.front() : &*std::prev(after);
}

} // namespace

HowToPlay::SongEnd::~SongEnd() = default;
HowToPlay::SongBegin::~SongBegin() = default;

HowToPlay::HowToPlay(const UserControls& controls)
    : controls_(controls)
{
}

HowToPlay::~HowToPlay() = default;

HowToPlay::Song HowToPlay::MakeSong(const CL::SongLog& log, const TL::Timeline& timeline,
                                    unsigned ticksPerQuarter)
{
    Song song{timeline, {}, ticksPerQuarter};
    SortByTick(song.timeline.GetBarsBeats().elements());
    SortByTick(song.timeline.GetTempos().elements());
    SortByTick(song.timeline.GetMeters().elements());
    SortByTick(song.timeline.GetKeys().elements());
    SortByTick(song.timeline.GetPageNums().elements());
    for (const CL::Marker& marker : log.GetMarkers())
        song.markers.push_back({marker.start(), marker.value()});
    SortByTick(song.markers);
    return song;
}

void HowToPlay::SetSongData(const CL::SongLog& log, const TL::Timeline& timeline, unsigned ticksPerQuarter)
{
    Song song = MakeSong(log, timeline, ticksPerQuarter);
    SwapSong(song);
}

void HowToPlay::SwapSong(Song& song)
{
    std::swap(timeline_, song.timeline);
    markers_.swap(song.markers);
    std::swap(ticksPerQuarter_, song.ticksPerQuarter);

    // The old texts move out with the old song, so the resets below have nothing to free when the
    // song came from MakeSong.
    reportedMarker_.swap(song.reportedMarker);
    reportedSongTitle_.swap(song.reportedSongTitle);
    reportedMeter_.swap(song.reportedMeter);
    reportedKey_.swap(song.reportedKey);

    // Must follow the swap, as it reads the start tick of the new song.
    tick_ = timeline_.start_tick;
    sendMarkerAndSongTitle_ = true;
    reportedMarker_.reset();
    reportedSongTitle_.reset();
    // This pointer refers to a bar of the old timeline and must not outlive the swap.
    reportedBar_.reset();
    reportedMeter_.reset();
    reportedClick_.reset();
    reportedTransposition_.reset();
    reportedKey_.reset();
    reportedTempoScale_.reset();
    reportedTempo_.reset();
    reportedPage_.reset();
}

void HowToPlay::AdvanceToTickIndex(uint32_t tick)
{
    tick_ = tick;
}

void HowToPlay::SeekToTickIndex(uint32_t tick)
{
    tick_ = tick;
    sendMarkerAndSongTitle_ = true;
}

bool HowToPlay::GetSendMarkerAndSongTitle()
{
    return std::exchange(sendMarkerAndSongTitle_, false);
}

void HowToPlay::SetMarkerUpdated(bool updated)
{
    // Recording the current marker as reported keeps UpdateMarker false until the position reaches
    // a different one.
    if (updated)
        reportedMarker_ = CurrentMarker_();
    else
        reportedMarker_.reset();
}

template <class T>
bool HowToPlay::Changed_(std::optional<T>& reported, const T& current)
{
    // An empty optional means nothing was reported yet. For the marker, T is itself an optional,
    // so "reported that there is none" stays a separate state.
    const bool changed = !reported || *reported != current;
    reported = current;
    return changed;
}

bool HowToPlay::UpdateMarker()
{
    const auto current = CurrentMarker_();
    // Changed_ comes first so that the absence of a marker is remembered too: after moving back
    // before the first marker, entering it again counts as a change.
    return Changed_(reportedMarker_, current) && current.has_value();
}

uint32_t HowToPlay::GetMarkerTickIndex() const
{
    const auto current = CurrentMarker_();
    return current ? current->tick : 0;
}

std::string HowToPlay::GetMarkerString() const
{
    const auto current = CurrentMarker_();
    return current ? current->text : std::string();
}

bool HowToPlay::UpdateSongTitle()
{
    return Changed_(reportedSongTitle_, timeline_.title);
}

std::string HowToPlay::GetSongTitle() const
{
    return timeline_.title;
}

bool HowToPlay::UpdateBar()
{
    // Compares addresses, not contents, so two entries with the same label and beat still count as
    // different.
    return Changed_(reportedBar_, CurrentBar_());
}

std::string HowToPlay::GetBarString() const
{
    const TL::BarsBeats* bar = CurrentBar_();
    if (bar == nullptr)
        return "";
    std::string label = bar->bar_number();
    // Trimming first keeps 4 - size from wrapping around. Label "12" at beat 3 gives "001203";
    // label "12345" is cut to "2345".
    if (label.size() > 4)
        label.erase(0, label.size() - 4);
    return std::string(4 - label.size(), '0') + label + kit::format("%02u", bar->beat % 100);
}

bool HowToPlay::UpdateMeter()
{
    return Changed_(reportedMeter_, GetMeterString());
}

std::string HowToPlay::GetMeterString() const
{
    const TL::Meter* meter = CurrentMeter_();
    return meter ? meter->as_string() : std::string();
}

bool HowToPlay::UpdateClick()
{
    return Changed_(reportedClick_, GetNotated32PerClick());
}

int HowToPlay::GetNotated32PerClick() const
{
    const TL::Meter* meter = CurrentMeter_();
    // Multiplies before dividing, to keep the precision of integers: 12 clocks and 8
    // thirty-seconds give 96 / 24 = 4, whereas 12 / 24 would already be 0.
    return meter ? meter->clocks_per_click * meter->thirty_seconds_per_quarter / 24 : 0;
}

bool HowToPlay::UpdateTransposition()
{
    return Changed_(reportedTransposition_, GetTranspositionValue());
}

int HowToPlay::GetTranspositionValue() const
{
    return controls_.GetTransposition();
}

bool HowToPlay::UpdateKey()
{
    return Changed_(reportedKey_, GetKeyString());
}

std::string HowToPlay::GetKeyString() const
{
    const TL::Key* key = CurrentKey_();
    return key ? key->as_string() : std::string();
}

bool HowToPlay::UpdateTempoScale()
{
    return Changed_(reportedTempoScale_, controls_.GetTempoScale());
}

std::string HowToPlay::GetTempoScaleString() const
{
    return kit::format("%.0f%%", controls_.GetTempoScale() * 100.0);
}

bool HowToPlay::UpdateTempo()
{
    // Compares the song's own tempo, so a change of the tempo scale shows up in UpdateTempoScale
    // alone.
    return Changed_(reportedTempo_, CurrentTempoValue_());
}

std::string HowToPlay::GetTempoString() const
{
    return TL::Tempo{0, CurrentTempoValue_()}.as_string(TL::Meter{});
}

double HowToPlay::GetTempoDouble() const
{
    return TL::Tempo{0, CurrentTempoValue_()}.bpm(24) * controls_.GetTempoScale();
}

int HowToPlay::GetTempoInteger() const
{
    // Rounds to the nearest whole number, halves upwards: 92.5 becomes 93.
    return static_cast<int>(std::lround(GetTempoDouble()));
}

bool HowToPlay::UpdatePageNumber()
{
    return Changed_(reportedPage_, GetPageNumberValue());
}

int HowToPlay::GetPageNumberValue() const
{
    const TL::PageNum* page = InForceAt(timeline_.GetPageNums().elements(), tick_);
    return page ? static_cast<int>(page->page) : 0;
}

uint32_t HowToPlay::GetNextMeasureTickIndex(uint32_t tick) const
{
    const auto& bars = timeline_.GetBarsBeats().elements();
    // The list also holds entries for the other beats, so the search goes on to the next beat 1.
    // With quarters of 480 ticks in 4/4 from tick 0, tick 0 itself leads to 1920.
    const auto next =
        std::find_if(FirstAfter(bars, tick), bars.end(), [](const TL::BarsBeats& b) { return b.beat == 1; });
    if (next == bars.end())
        throw SongEnd(kit::format("No measure after tick %u", tick));
    return next->tick;
}

uint32_t HowToPlay::GetPreviousMeasureTickIndex(uint32_t tick) const
{
    const auto& bars = timeline_.GetBarsBeats().elements();
    // lower_bound leaves out an entry at the tick itself, and the reverse search starts just
    // before it. With bars at 0 and 1920, tick 1920 gives 0 and tick 2000 gives 1920.
    const auto firstAtOrAfter = std::lower_bound(
        bars.begin(), bars.end(), tick, [](const TL::BarsBeats& b, uint32_t t) { return b.tick < t; });
    const auto previous = std::find_if(std::make_reverse_iterator(firstAtOrAfter), bars.rend(),
                                       [](const TL::BarsBeats& b) { return b.beat == 1; });
    if (previous == bars.rend())
        throw SongBegin(kit::format("No measure before tick %u", tick));
    return previous->tick;
}

uint32_t HowToPlay::RoundDownToNearestClock(uint32_t tick) const
{
    // The minimum of 1 avoids a division by zero for resolutions below 24. At 480 a clock is 20
    // ticks, so tick 1015 becomes 1000.
    const uint32_t ticksPerClock = std::max(1u, ticksPerQuarter_ / 24);
    return tick - tick % ticksPerClock;
}

uint32_t HowToPlay::GetClicksToSongEnd() const
{
    const auto& bars = timeline_.GetBarsBeats().elements();
    return static_cast<uint32_t>(
        std::count_if(FirstAfter(bars, tick_), bars.end(),
                      [this](const TL::BarsBeats& b) { return b.tick < timeline_.length; }));
}

const TL::BarsBeats* HowToPlay::CurrentBar_() const
{
    return InForceAt(timeline_.GetBarsBeats().elements(), tick_);
}

const TL::Meter* HowToPlay::CurrentMeter_() const
{
    return InForceAt(timeline_.GetMeters().elements(), tick_);
}

const TL::Key* HowToPlay::CurrentKey_() const
{
    return InForceAt(timeline_.GetKeys().elements(), tick_);
}

uint32_t HowToPlay::CurrentTempoValue_() const
{
    const TL::Tempo* tempo = InForceAt(timeline_.GetTempos().elements(), tick_);
    return tempo ? tempo->us_per_quarter : kDefaultMicrosecondsPerQuarter;
}

std::optional<HowToPlay::MarkerEntry> HowToPlay::CurrentMarker_() const
{
    const auto after = FirstAfter(markers_, tick_);
    // Unlike InForceAt, this doesn't fall back to the first entry: a marker has no effect before
    // its tick.
    if (after == markers_.begin())
        return std::nullopt;
    return *std::prev(after);
}
