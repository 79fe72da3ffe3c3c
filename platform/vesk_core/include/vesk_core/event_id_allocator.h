#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace CL {

// Hands out event ids "E1", "E2", ...: each time the smallest number whose id is not yet used.
class EventIdAllocator {
public:
    explicit EventIdAllocator(std::set<std::string> used);

    std::string Next();

private:
    std::set<std::string> used_;
    uint64_t next_ = 1;
};

} // namespace CL
