#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kit {

// A fixed ring of plain values for many producers and one consumer, without locks or allocation
// (each cell carries a sequence number that says whose turn it is). TryPush may stop short of the
// full capacity to leave room for pushes with a higher limit.
template <class T, std::size_t Capacity>
class BoundedQueue {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "a power of two");

public:
    BoundedQueue()
    {
        for (std::size_t i = 0; i < Capacity; ++i)
            cells_[i].sequence.store(i, std::memory_order_relaxed);
    }

    // False when `limit` values (at most Capacity) are already waiting.
    bool TryPush(const T& value, std::size_t limit = Capacity)
    {
        std::size_t pos = enqueue_.load(std::memory_order_relaxed);
        for (;;) {
            if (pos - dequeue_.load(std::memory_order_acquire) >= limit)
                return false;
            Cell& cell = cells_[pos & (Capacity - 1)];
            const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
            const auto difference = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(pos);
            if (difference == 0) {
                if (enqueue_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed))
                    break;
            } else if (difference < 0) {
                return false;
            } else {
                pos = enqueue_.load(std::memory_order_relaxed);
            }
        }
        Cell& cell = cells_[pos & (Capacity - 1)];
        cell.value = value;
        cell.sequence.store(pos + 1, std::memory_order_release);
        return true;
    }

    // Positions claimed by pushes so far, a value not yet written included: the value pushed next
    // by this thread lies at this position or later, and TryPop takes positions in order.
    std::size_t Claimed() const { return enqueue_.load(std::memory_order_acquire); }

    // The consumer's side.
    bool Empty() const
    {
        const std::size_t pos = dequeue_.load(std::memory_order_acquire);
        return cells_[pos & (Capacity - 1)].sequence.load(std::memory_order_acquire) != pos + 1;
    }

    // The consumer's side; false when nothing is waiting.
    bool TryPop(T& value)
    {
        const std::size_t pos = dequeue_.load(std::memory_order_relaxed);
        Cell& cell = cells_[pos & (Capacity - 1)];
        if (cell.sequence.load(std::memory_order_acquire) != pos + 1)
            return false;
        value = cell.value;
        cell.sequence.store(pos + Capacity, std::memory_order_release);
        dequeue_.store(pos + 1, std::memory_order_release);
        return true;
    }

private:
    struct Cell {
        std::atomic<std::size_t> sequence;
        T value;
    };
    std::array<Cell, Capacity> cells_;
    alignas(64) std::atomic<std::size_t> enqueue_{0};
    alignas(64) std::atomic<std::size_t> dequeue_{0};
};

} // namespace kit
