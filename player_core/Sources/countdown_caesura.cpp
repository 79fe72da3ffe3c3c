/*
 * Picks the beats that count in to a caesura when it is built, then answers from that fixed list
 * how many remain at a tick. The list usually ends on a beat at or past the caesura, while the
 * range check ends before the caesura's own tick, so the two can differ at the end.
 */
#include "countdown_caesura.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

constexpr size_t kMaxCountdownBeats = 5;

// The beats leading to the caesura: from the first beat at or after it (the last beat when none
// is), back at most five beats, never taking the song's first beat.
std::pmr::list<unsigned> ChooseCountdown(unsigned tickIndex, const std::list<unsigned>& beats)
{
    std::pmr::list<unsigned> countdown;
    if (beats.empty())
        return countdown;
    auto beat = std::lower_bound(beats.begin(), beats.end(), tickIndex);
    if (beat == beats.end())
        beat = std::prev(beats.end());
    // The caesura lies at or before the first beat, or the song has just one beat, so nothing can
    // lead in to it.
    if (beat == beats.begin())
        return countdown;
    // Walks backwards and pushes to the front, which leaves the list ascending. Beats 0, 480, 960
    // and a caesura at 500 give 480 and 960: the walk starts at 960 and stops on reaching 0.
    while (true) {
        countdown.push_front(*beat);
        if (countdown.size() == kMaxCountdownBeats)
            break;
        --beat;
        if (beat == beats.begin())
            break;
    }
    return countdown;
}

} // namespace

CountdownCaesura::CountdownCaesura() = default;

CountdownCaesura::CountdownCaesura(unsigned tickIndex, std::list<unsigned> beatTicks)
    : CL::Caesura(tickIndex, std::string(), 0)
    , countdown_(ChooseCountdown(tickIndex, beatTicks))
{
}

CountdownCaesura::CountdownCaesura(const CountdownCaesura& other) = default;
CountdownCaesura::CountdownCaesura(CountdownCaesura&& other) = default;

// The plain copy constructor would put the countdown in the default memory resource; this one uses
// the resource it is given.
CountdownCaesura::CountdownCaesura(const CountdownCaesura& other, const allocator_type& allocator)
    : CL::Caesura(other)
    , countdown_(other.countdown_, allocator)
    , zeroCountReported_(other.zeroCountReported_)
{
}

// Moving the base leaves the countdown in other untouched, so it can still be moved here. If the
// two resources differ, the list copies its elements instead of taking over the nodes.
CountdownCaesura::CountdownCaesura(CountdownCaesura&& other, const allocator_type& allocator)
    : CL::Caesura(std::move(other))
    , countdown_(std::move(other.countdown_), allocator)
    , zeroCountReported_(other.zeroCountReported_)
{
}

CountdownCaesura& CountdownCaesura::operator=(const CountdownCaesura& other) = default;
CountdownCaesura& CountdownCaesura::operator=(CountdownCaesura&& other) = default;
CountdownCaesura::~CountdownCaesura() = default;

unsigned CountdownCaesura::GetTickIndex() const
{
    return abs_time();
}

uint32_t CountdownCaesura::end() const
{
    return GetTickIndex();
}

unsigned CountdownCaesura::GetFirstCountdownTickIndex() const
{
    return countdown_.empty() ? GetTickIndex() : countdown_.front();
}

int CountdownCaesura::GetCountdown(unsigned tick) const
{
    // With the countdown 480, 960, 1440, tick 1000 has passed two beats and leaves 1. Before 480
    // the answer is 3, from 1440 on it is 0.
    const auto passed =
        std::count_if(countdown_.begin(), countdown_.end(), [tick](unsigned beat) { return beat <= tick; });
    return static_cast<int>(countdown_.size()) - static_cast<int>(passed);
}

int CountdownCaesura::GetCountdownAtTickIndex(unsigned tick) const
{
    const auto beat = std::find(countdown_.begin(), countdown_.end(), tick);
    if (beat == countdown_.end())
        return -1;
    // The position counts from 1, so that in the same countdown 480 gives 2 and 1440 gives 0.
    const auto position = std::distance(countdown_.begin(), beat) + 1;
    return static_cast<int>(countdown_.size()) - static_cast<int>(position);
}

bool CountdownCaesura::WithinCountdownRange(unsigned tick) const
{
    // Without a countdown both bounds are the caesura's tick, and the range is empty.
    return GetFirstCountdownTickIndex() <= tick && tick < GetTickIndex();
}

bool CountdownCaesura::GetZeroCountHasBeenReported() const
{
    return zeroCountReported_;
}

void CountdownCaesura::SetZeroCountHasBeenReported()
{
    zeroCountReported_ = true;
}

bool CountdownCaesura::operator==(const CountdownCaesura& other) const
{
    return GetTickIndex() == other.GetTickIndex();
}

void CountdownCaesura::WriteString(std::ostream& os) const
{
    os << "CountdownCaesura: tickIndex_ = " << GetTickIndex() << ", countdown range = ["
       << GetFirstCountdownTickIndex() << ", " << GetTickIndex() << ")" << std::endl;
}
