#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sequencer/midi_sink.h"

// Keeps each message's first bytes, deadline and the moment Send was called, in room taken up
// front: Send, on the real-time thread, neither allocates nor locks. Messages beyond the room are
// counted, not kept. Forwards every message to the inner sink when there is one, taking its lead.
class TimingSink : public sequencer::MidiSink {
public:
    struct Record {
        sequencer::PlaybackClock::time_point deadline;
        sequencer::PlaybackClock::time_point sentAt;
        uint8_t bytes[3];
        uint8_t size;
    };

    explicit TimingSink(size_t capacity, std::shared_ptr<sequencer::MidiSink> inner = nullptr);

    void Send(const uint8_t* bytes, size_t size, sequencer::PlaybackClock::time_point deadline) override;
    sequencer::PlaybackClock::duration Lead() const override;
    std::optional<sequencer::PlaybackClock::time_point> DropPending() override;

    // The records kept since the last call, and forgets them. Not while Send runs.
    std::vector<Record> Take();
    size_t Count() const { return count_.load(std::memory_order_acquire); }
    size_t Overflowed() const { return overflowed_.load(); }

private:
    const std::shared_ptr<sequencer::MidiSink> inner_;
    std::vector<Record> records_;
    std::atomic<size_t> count_{0};
    std::atomic<size_t> overflowed_{0};
};
