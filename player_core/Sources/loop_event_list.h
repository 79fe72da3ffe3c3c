#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory_resource>

#include "loop_event.h"

// The loop events holding the playback position, kept in LoopEvent order and never holding two
// equal events. An event is live while it is not canceled. No lock of its own. Removed events'
// nodes stay in the list's own pool, so that refilling it allocates nothing.
class LoopEventList {
public:
    LoopEventList();
    LoopEventList(const LoopEventList& other);
    LoopEventList& operator=(const LoopEventList& other);
    ~LoopEventList();

    // False when an equal event (canceled or not) is present.
    bool InsertLoopEvent(const LoopEvent& event);

    // The first live event of the kind; std::logic_error when there is none.
    LoopEvent& GetFirstLoopEvent();
    LoopEvent& GetFirstVampLoopEvent();
    LoopEvent& GetFirstVampOrRepeat();

    // Counts canceled repeats too.
    bool GetHasRepeat() const;
    bool GetHasVamp() const;
    bool GetHasVampOrFermata() const;
    bool HasVampOrRepeat() const;
    // Live events only.
    uint64_t GetSize() const;
    bool IsEmpty() const;

    void CancelVamp();
    void Clear();
    void RemoveCanceledEvents();
    void RemoveCanceledEventsEndingOnOrBefore(uint32_t tick);
    void RemoveCanceledEventsStartingAfter(uint32_t tick);
    void RemoveCanceledVamps();
    void RemoveFermata();
    void RemoveVamp();
    // Removes the front event, live or not; nothing on an empty list.
    void RemoveFirstLoopEvent();
    // Removes front events until the front one holds the tick.
    void RemoveInactiveEvents(uint32_t tick);

    // Listing on standard output, canceled events included.
    void print_loops() const;

private:
    using Predicate = std::function<bool(const LoopEvent&)>;

    LoopEvent* FindFirst_(const Predicate& match);
    bool Any_(const Predicate& match) const;
    void RemoveFirstAndEqual_(const Predicate& match);

    std::pmr::unsynchronized_pool_resource nodes_;
    std::pmr::list<LoopEvent> events_{&nodes_};
};

void print_loops(const LoopEventList& loops);
