#include "vesk_midi/time_code_converter.h"

#include "vesk_core/show_data.h"

TimeCodeConverter::TimeCodeConverter(const vesk_midi::ShowData& show)
    : show_(show)
{
}

void TimeCodeConverter::UpdateToNewSong(const std::string& song, unsigned ticksPerQuarter)
{
    const TL::Timeline& timeline = show_.GetSongData(song).GetTimeline();
    vesk_midi::TempoMap tempoMap(timeline.GetTempos(), ticksPerQuarter);
    startSeconds_ = tempoMap.SecondsAt(timeline.start_tick);
    endTick_ = timeline.length;
    tempoMap_ = std::move(tempoMap);
}

double TimeCodeConverter::ConvertTickIndexToSeconds(uint32_t tick) const
{
    if (!tempoMap_)
        return 0.0;
    return tempoMap_->SecondsAt(tick) - startSeconds_;
}

std::pair<double, double> TimeCodeConverter::GetTimeCodeSecondsPair(uint32_t tick) const
{
    return {ConvertTickIndexToSeconds(tick), ConvertTickIndexToSeconds(endTick_)};
}
