#include "vesk_midi/time_code_converter.h"

#include <algorithm>
#include <stdexcept>

#include "vesk_core/show_data.h"

namespace {

// The tempo of a MIDI file before its first tempo entry: 120 quarters a minute.
constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;

}  // namespace

TimeCodeConverter::TimeCodeConverter(const vesk_midi::ShowData& show) : show_(show) {}

void TimeCodeConverter::UpdateToNewSong(const std::string& song, unsigned ticksPerQuarter)
{
    if (ticksPerQuarter == 0)
        throw std::invalid_argument("Ticks per quarter must be above 0");
    const TL::Timeline& timeline = show_.GetSongData(song).GetTimeline();

    std::vector<TL::Tempo> tempos = timeline.GetTempos().elements();
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TL::Tempo& a, const TL::Tempo& b) { return a.tick < b.tick; });
    const double quarters = ticksPerQuarter * 1e6;
    std::vector<Segment> segments = { { 0, 0.0, kDefaultMicrosecondsPerQuarter / quarters } };
    for (const TL::Tempo& tempo : tempos) {
        const Segment& last = segments.back();
        const double seconds = last.seconds + (tempo.tick - last.tick) * last.secondsPerTick;
        const double secondsPerTick = tempo.us_per_quarter / quarters;
        if (tempo.tick == last.tick)
            segments.back().secondsPerTick = secondsPerTick;
        else
            segments.push_back({ tempo.tick, seconds, secondsPerTick });
    }
    segments_ = std::move(segments);
    startSeconds_ = SecondsFromZero_(timeline.start_tick);
    endTick_ = timeline.length;
}

double TimeCodeConverter::ConvertTickIndexToSeconds(uint32_t tick) const
{
    if (segments_.empty())
        return 0.0;
    return SecondsFromZero_(tick) - startSeconds_;
}

std::pair<double, double> TimeCodeConverter::GetTimeCodeSecondsPair(uint32_t tick) const
{
    return { ConvertTickIndexToSeconds(tick), ConvertTickIndexToSeconds(endTick_) };
}

double TimeCodeConverter::SecondsFromZero_(uint32_t tick) const
{
    const auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                        [](uint32_t t, const Segment& s) { return t < s.tick; });
    const Segment& segment = *std::prev(after);
    return segment.seconds + (tick - segment.tick) * segment.secondsPerTick;
}
