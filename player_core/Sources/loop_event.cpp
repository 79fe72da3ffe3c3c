/*
 * Builds loop events from show events, compares and orders them, tests ticks against them and
 * prints them. Equality and order use the same three fields, so the pass count and cancellation
 * can change without upsetting a sorted list.
 */
#include "loop_event.h"

#include <tuple>

#include "vesk_core/codes.h"

LoopEvent::LoopEvent(const cmn::VeskEvent& event)
    : start(event.start())
    , end(event.end())
    , maxCount(event.int_value())
    , count(1)
    , type(event.code())
    , canceled(false)
{
}

bool LoopEvent::operator==(const LoopEvent& other) const
{
    return start == other.start && end == other.end && type == other.type;
}

// The two starts are swapped between the sides to sort them descending: 20 to 40 comes before 0 to
// 40.
bool LoopEvent::operator<(const LoopEvent& other) const
{
    return std::tie(end, other.start, type) < std::tie(other.end, start, other.type);
}

bool LoopEvent::Holds(uint32_t tick) const
{
    return start <= tick && tick < end;
}

kit::CoutBuffer& operator<<(kit::CoutBuffer& buffer, const LoopEvent& event)
{
    buffer << "type: " << codes::EditNameOrEmpty(event.type) << ", start: " << event.start
           << ", end: " << event.end << ", maxCount = " << event.maxCount << ", count = " << event.count
           << ", canceled = " << (event.canceled ? 1 : 0) << kit::endl;
    return buffer;
}
