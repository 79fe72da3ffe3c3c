/*
 * Stamps messages on their way to an optional inner sink and keeps them in a preallocated array.
 * Send fills a slot and then raises count_; Take copies that many slots and sets the count back to
 * zero.
 */
#include "timing_sink.h"

#include <algorithm>
#include <utility>

TimingSink::TimingSink(size_t capacity, std::shared_ptr<sequencer::MidiSink> inner)
    : inner_(std::move(inner))
    , records_(capacity)
{
}

void TimingSink::Send(const uint8_t* bytes, size_t size, sequencer::PlaybackClock::time_point deadline)
{
    // Taken before forwarding, so the inner sink's own time does not shift the stamp.
    const sequencer::PlaybackClock::time_point sentAt = sequencer::PlaybackClock::now();
    if (inner_)
        inner_->Send(bytes, size, deadline);
    const size_t index = count_.load(std::memory_order_relaxed);
    if (index == records_.size()) {
        ++overflowed_;
        return;
    }
    Record& record = records_[index];
    record.deadline = deadline;
    record.sentAt = sentAt;
    // A 5-byte message is kept as 3 bytes with size 3.
    record.size = static_cast<uint8_t>(std::min<size_t>(size, 3));
    std::copy(bytes, bytes + record.size, record.bytes);
    // Released after the record is filled, so a reader that acquires the new count sees a complete
    // record.
    count_.store(index + 1, std::memory_order_release);
}

sequencer::PlaybackClock::duration TimingSink::Lead() const
{
    return inner_ ? inner_->Lead() : sequencer::PlaybackClock::duration::zero();
}

std::optional<sequencer::PlaybackClock::time_point> TimingSink::DropPending()
{
    return inner_ ? inner_->DropPending() : std::nullopt;
}

std::vector<TimingSink::Record> TimingSink::Take()
{
    const size_t count = count_.load(std::memory_order_acquire);
    std::vector<Record> taken(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(count));
    count_.store(0, std::memory_order_release);
    overflowed_ = 0;
    return taken;
}
