#pragma once

#include <shared_mutex>

namespace kit {

// Plain reader/writer mutex; not recursive.
using shared_mutex = std::shared_mutex;

} // namespace kit
