#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace vesk_midi::showdata {

// Runs work(i) for every i below count on up to maxThreads threads (the caller's included).
// Returns each index's exception, null where work returned.
template <class Work>
std::vector<std::exception_ptr> ParallelFor(size_t count, unsigned maxThreads, Work work)
{
    std::vector<std::exception_ptr> errors(count);
    std::atomic<size_t> next{0};
    auto drain = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const size_t threads =
        std::min<size_t>({count, maxThreads, std::max(1u, std::thread::hardware_concurrency())});
    {
        std::vector<std::jthread> helpers;
        for (size_t t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(drain);
            } catch (const std::system_error&) {
                break; // fewer threads do the same work
            }
        }
        drain();
    }
    return errors;
}

} // namespace vesk_midi::showdata
