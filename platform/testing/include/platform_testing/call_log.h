#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace vesk::fixtures {

// Calls a double received, in order; safe to use from several threads.
class CallLog {
public:
    void Add(std::string call);
    std::vector<std::string> Calls() const;
    // The calls so far; the log is empty afterwards.
    std::vector<std::string> Take();
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

} // namespace vesk::fixtures
