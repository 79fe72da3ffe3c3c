/*
 * Gives time code in seconds counted from the current song's start tick. A song is built from the
 * show data first and swapped in afterwards; without one, conversions give 0.
 */
#include "vesk_midi/time_code_converter.h"

#include <utility>

#include "vesk_core/show_data.h"

TimeCodeConverter::TimeCodeConverter(const vesk_midi::ShowData& show)
    : show_(show)
{
}

TimeCodeConverter::Song TimeCodeConverter::MakeSong(const std::string& song, unsigned ticksPerQuarter) const
{
    const TL::Timeline& timeline = show_.GetSongData(song).GetTimeline();
    vesk_midi::TempoMap tempoMap(timeline.GetTempos(), ticksPerQuarter);
    const double startSeconds = tempoMap.SecondsAt(timeline.start_tick);
    return {std::move(tempoMap), startSeconds, timeline.length};
}

void TimeCodeConverter::UpdateToNewSong(const std::string& song, unsigned ticksPerQuarter)
{
    // Built before the swap, so an exception leaves the current song in place.
    std::optional<Song> made = MakeSong(song, ticksPerQuarter);
    SwapSong(made);
}

// The former song ends up in the caller's argument.
void TimeCodeConverter::SwapSong(std::optional<Song>& song)
{
    song_.swap(song);
}

double TimeCodeConverter::ConvertTickIndexToSeconds(uint32_t tick) const
{
    if (!song_)
        return 0.0;
    // Negative for a tick before the song's start.
    return song_->tempoMap.SecondsAt(tick) - song_->startSeconds;
}

std::pair<double, double> TimeCodeConverter::GetTimeCodeSecondsPair(uint32_t tick) const
{
    return {ConvertTickIndexToSeconds(tick), ConvertTickIndexToSeconds(song_ ? song_->endTick : 0)};
}
