/*
 * Keeps a sorted list of loop events and answers questions about it by scanning from the front,
 * where the section that ends earliest stands. Cancelling only marks an event; a separate removal
 * call takes it out later, and until then most queries skip it. The public queries and removals
 * are thin layers over a few predicates and private helpers.
 */
#include "loop_event_list.h"

#include <algorithm>
#include <stdexcept>

#include "vesk_core/events.h"

namespace {

bool IsVamp(const LoopEvent& e)
{
    return e.type == CL::Vamp::evt_code;
}

bool IsRepeat(const LoopEvent& e)
{
    return e.type == CL::Repeat::evt_code;
}

bool IsFermata(const LoopEvent& e)
{
    return e.type == CL::Fermata::evt_code;
}

bool IsLive(const LoopEvent& e)
{
    return !e.canceled;
}

LoopEvent& OrThrow(LoopEvent* found, const char* message)
{
    if (found == nullptr)
        throw std::logic_error(message);
    return *found;
}

} // namespace

LoopEventList::LoopEventList() = default;
// The copied nodes must come from this list's own pool; a plain copy of a pmr list would use the
// default memory resource instead.
LoopEventList::LoopEventList(const LoopEventList& other)
    : events_(other.events_, &nodes_)
{
}

LoopEventList& LoopEventList::operator=(const LoopEventList& other)
{
    // Assignment copies the elements only: a polymorphic allocator is not passed on, so this list
    // stays on its own pool.
    events_ = other.events_;
    return *this;
}
LoopEventList::~LoopEventList() = default;

bool LoopEventList::InsertLoopEvent(const LoopEvent& event)
{
    if (std::find(events_.begin(), events_.end(), event) != events_.end())
        return false;
    events_.push_back(event);
    // Sorting a std::list relinks nodes without moving them, so references handed out earlier
    // remain valid.
    events_.sort();
    return true;
}

// The caller may change count or canceled through the reference, but changing start, end or type
// would break the sort order.
LoopEvent& LoopEventList::GetFirstLoopEvent()
{
    return OrThrow(FindFirst_(IsLive), "LoopEventList is empty");
}

LoopEvent& LoopEventList::GetFirstVampLoopEvent()
{
    return OrThrow(FindFirst_([](const LoopEvent& e) { return IsLive(e) && IsVamp(e); }),
                   "LoopEventList does not have a vamp.");
}

LoopEvent& LoopEventList::GetFirstVampOrRepeat()
{
    return OrThrow(FindFirst_([](const LoopEvent& e) { return IsLive(e) && (IsVamp(e) || IsRepeat(e)); }),
                   "LoopEventList does not have a vamp or repeat.");
}

bool LoopEventList::GetHasRepeat() const
{
    return Any_(IsRepeat);
}

bool LoopEventList::GetHasVamp() const
{
    return Any_([](const LoopEvent& e) { return IsLive(e) && IsVamp(e); });
}

bool LoopEventList::GetHasVampOrFermata() const
{
    return Any_([](const LoopEvent& e) { return IsLive(e) && (IsVamp(e) || IsFermata(e)); });
}

bool LoopEventList::HasVampOrRepeat() const
{
    return Any_([](const LoopEvent& e) { return IsLive(e) && (IsVamp(e) || IsRepeat(e)); });
}

uint64_t LoopEventList::GetSize() const
{
    return static_cast<uint64_t>(std::count_if(events_.begin(), events_.end(), IsLive));
}

bool LoopEventList::IsEmpty() const
{
    return !Any_(IsLive);
}

// Marks the first live vamp and does nothing without one. The marked event still makes
// InsertLoopEvent refuse an equal one until it is removed.
void LoopEventList::CancelVamp()
{
    if (LoopEvent* vamp = FindFirst_([](const LoopEvent& e) { return IsLive(e) && IsVamp(e); }))
        vamp->canceled = true;
}

void LoopEventList::Clear()
{
    events_.clear();
}

void LoopEventList::RemoveCanceledEvents()
{
    events_.remove_if([](const LoopEvent& e) { return e.canceled; });
}

// An end equal to the tick counts, because a section no longer holds its own end: 0 to 40 goes at
// tick 40 but stays at 39.
void LoopEventList::RemoveCanceledEventsEndingOnOrBefore(uint32_t tick)
{
    events_.remove_if([tick](const LoopEvent& e) { return e.canceled && e.end <= tick; });
}

void LoopEventList::RemoveCanceledEventsStartingAfter(uint32_t tick)
{
    events_.remove_if([tick](const LoopEvent& e) { return e.canceled && e.start > tick; });
}

void LoopEventList::RemoveCanceledVamps()
{
    events_.remove_if([](const LoopEvent& e) { return e.canceled && IsVamp(e); });
}

void LoopEventList::RemoveFermata()
{
    RemoveFirstAndEqual_(IsFermata);
}

// Canceled vamps go first, so the vamp found next is the first live one; later live vamps stay.
void LoopEventList::RemoveVamp()
{
    RemoveCanceledVamps();
    RemoveFirstAndEqual_(IsVamp);
}

void LoopEventList::RemoveFirstLoopEvent()
{
    if (!events_.empty())
        events_.pop_front();
}

// Stops at the first front event that holds the tick, without looking further. At tick 50, with 0
// to 40, 30 to 60 and 70 to 90, only the first is removed.
void LoopEventList::RemoveInactiveEvents(uint32_t tick)
{
    while (!events_.empty() && !events_.front().Holds(tick))
        events_.pop_front();
}

void LoopEventList::print_loops() const
{
    kit::CoutBuffer out;
    // This size includes canceled events, unlike GetSize.
    out << "Loops: size=" << events_.size();
    for (const LoopEvent& e : events_)
        out << "\n  " << e;
    out << "\n\n" << kit::endl;
}

LoopEvent* LoopEventList::FindFirst_(const Predicate& match)
{
    const auto found = std::find_if(events_.begin(), events_.end(), match);
    return found == events_.end() ? nullptr : &*found;
}

bool LoopEventList::Any_(const Predicate& match) const
{
    return std::any_of(events_.begin(), events_.end(), match);
}

void LoopEventList::RemoveFirstAndEqual_(const Predicate& match)
{
    const LoopEvent* first = FindFirst_(match);
    if (first == nullptr)
        return;
    // A copy is compared, since the node that first points to is itself destroyed during the
    // removal.
    const LoopEvent removed = *first;
    events_.remove(removed);
}

void print_loops(const LoopEventList& loops)
{
    loops.print_loops();
}
