/*
 * Answers questions about bars, beats and click values by reading a song's timeline from the show
 * data and, where asked, laying the change log's click edits over it. The tick lookups for beats
 * build the song's whole bar-and-beat sequence on each call and then search it, so a caller with
 * many ticks does better to fetch the sequence once. Change log reads happen under a shared lock,
 * which lasts as long as references into the log are in use.
 */
#include <iostream>

#include "bar_beat_search.h"
#include "interface.h"
#include "player.h"
#include "show_navigation.h"
#include "tempo_display_reduction.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/beat_ticks.h"

namespace {

// The last element whose tick is at or before the tick; the first one when all lie after it;
// null for an empty sequence.
const TL::Meter* MeterAt(const TL::TimelineSequence<TL::Meter>& meters, uint32_t tick)
{
    if (meters.empty())
        return nullptr;
    const TL::Meter* found = &meters[0];
    for (const TL::Meter& meter : meters) {
        // Stopping here relies on ascending ticks. With meters at 0, 960 and 1920, tick 960 passes
        // the second and stops at the third, so the second is found.
        if (meter.tick > tick)
            break;
        found = &meter;
    }
    return found;
}

} // namespace

TL::TimelineSequence<TL::BarsBeats> Interface::GetBarsBeats(std::string song)
{
    return GetBarsBeats(std::move(song), true);
}

TL::TimelineSequence<TL::BarsBeats> Interface::GetBarsBeats(std::string song, bool applyClicks)
{
    const vesk_midi::SongData& songData = showData_->GetSongData(song);
    const TL::Timeline& timeline = songData.GetTimeline();
    // Held to the end of the function, because clicks is reached through the log and
    // ApplyClickEdits still reads it.
    ActiveChangeLogShared log;
    const cmn::SequenceTemplate<CL::Click>& clicks = log.Get().GetSongLog(song).GetClicks();
    if (!applyClicks || clicks.empty())
        return timeline.GetBarsBeats();
    return ApplyClickEdits(timeline.GetBarsBeats(), clicks, timeline.GetMeters(),
                           songData.GetTicksPerQuarter());
}

TL::BarsBeats Interface::GetBarBeatByTick(unsigned tick, bool applyClicks, bool nearest)
{
    return FindBarBeat(GetBarsBeats(CurrentSong_(), applyClicks), tick, nearest);
}

TL::BarsBeats Interface::GetBarBeatByTick(unsigned tick)
{
    return GetBarBeatByTick(tick, true, true);
}

TL::BarsBeats Interface::GetBarBeatLeftByTick(unsigned tick)
{
    return GetBarBeatByTick(tick, true, false);
}

unsigned Interface::GetAvailableShiftAfterBarBeat(unsigned tick, bool applyClicks)
{
    return TicksBeforeNextBeat(GetBarsBeats(CurrentSong_(), applyClicks), tick);
}

std::string Interface::GetBarString(unsigned tick)
{
    return editor_->GetBarString(CurrentSong_(), tick);
}

// A click edit wins over the meter. Only the last edit beginning at or before the tick is
// considered, and its range is half-open: one from 480 to 960 covers 480 but not 960, where the
// meter decides again.
int Interface::GetClickValueAt(unsigned tick)
{
    const std::string song = CurrentSong_();
    {
        ActiveChangeLogShared log;
        const CL::Click* last = nullptr;
        for (const CL::Click& click : log.Get().GetSongLog(song).GetClicks()) {
            if (click.abs_time() > tick)
                break;
            last = &click;
        }
        if (last != nullptr && last->start() <= tick && tick < last->end())
            return last->int_value();
    }
    const TL::Meter* meter = MeterAt(showData_->GetSongData(song).GetTimeline().GetMeters(), tick);
    if (meter == nullptr)
        return 0;
    // Thirty-second notes per click, at 24 MIDI clocks to the quarter: 24 clocks with 8 per
    // quarter give 8, and 36 give 12. Multiplying first matters in integers: 12 * 8 / 24 is 4,
    // while 12 / 24 would already be 0.
    return meter->clocks_per_click * meter->thirty_seconds_per_quarter / 24;
}

std::vector<int> Interface::GetClickValues(unsigned tick, unsigned)
{
    return showData_->GetSongData(CurrentSong_()).GetTimeline().GetAllowedClickValuesAtTickIndex(tick);
}

TL::Timeline Interface::GetTimeline()
{
    // The tempo reduction changes the timeline in place, so it works on a copy and leaves the show
    // data as loaded.
    TL::Timeline timeline = vesk_ext::copy_timeline(showData_->GetSongData(CurrentSong_()).GetTimeline());
    ReduceTemposForDisplay(timeline);
    return timeline;
}

void Interface::PrintTimeline(std::string song)
{
    showData_->GetSongData(song).GetTimeline().WriteStringDetailed(std::cout, 0);
}
