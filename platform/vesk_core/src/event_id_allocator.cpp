#include "vesk_core/event_id_allocator.h"

namespace CL {

EventIdAllocator::EventIdAllocator(std::set<std::string> used)
    : used_(std::move(used))
{
}

std::string EventIdAllocator::Next()
{
    // Ids only get used, so the smallest free number never goes down.
    while (used_.count("E" + std::to_string(next_)) != 0) {
        ++next_;
    }
    std::string id = "E" + std::to_string(next_);
    used_.insert(id);
    return id;
}

} // namespace CL
