#pragma once

#include "kit/bounded_queue.h"
#include "vesk_core/events.h"

#include <QSocketNotifier>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vesk {

// Carries OSC cues from the threads that hand them over (the playback thread) to the thread that
// constructed it, each once and in hand-over order, without a lock on the sending side. An eventfd
// wakes the receiving thread's event loop, which hands each cue, rebuilt (without its event id), to
// the receiver.
//
// A cue is copied into a fixed record of a fixed ring, without an allocation. A cue whose texts do
// not fit a record, or that finds the ring full, goes to an overflow list instead: the sender
// allocates its node and the receiving thread frees it. Each node notes how many ring positions
// were claimed before it, and the receiving thread merges the two by that count (DeliverNext_).
class CueHandOver {
public:
    using Receiver = std::function<void(const CL::Osc& cue, unsigned delayMs)>;

    // Room a cue's network id and command take together in a record.
    static constexpr std::size_t kTextCapacity = 1008;
    static constexpr std::size_t kRecords = 128;

    // On the receiving thread, which needs a Qt event loop.
    explicit CueHandOver(Receiver receiver);
    ~CueHandOver();
    CueHandOver(const CueHandOver&) = delete;
    CueHandOver& operator=(const CueHandOver&) = delete;

    // Any thread, several at once too. Never waits; allocates only for a cue that goes to the
    // overflow list.
    void Send(const CL::Osc& cue, unsigned delayMs);

private:
    struct Record {
        std::uint32_t tick;
        std::uint32_t delayMs;
        std::uint16_t networkIdSize;
        std::uint16_t messageSize;
        char text[kTextCapacity];
    };
    struct Spill {
        std::uint32_t tick;
        std::uint32_t delayMs;
        std::string networkId;
        std::string message;
        // Ring positions claimed when the cue was handed over.
        std::size_t ringBefore;
        Spill* next;
    };

    void Spill_(const CL::Osc& cue, unsigned delayMs);
    void Wake_();
    void Drain_();
    // Moves the overflow list into `pending_`.
    void CollectSpills_();
    // Delivers the next cue in hand-over order; false when it has not arrived yet.
    bool DeliverNext_();

    Receiver receiver_;
    int wakeFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<kit::BoundedQueue<Record, kRecords>> ring_;
    // Newest first.
    std::atomic<Spill*> spills_{nullptr};

    // The receiving thread's own: the record taken from the ring and not yet delivered (at
    // position `delivered_`), and the spills collected, by their ring count, in hand-over order
    // among equal counts.
    Record held_{};
    bool holding_ = false;
    std::size_t delivered_ = 0;
    std::multimap<std::size_t, std::unique_ptr<Spill>> pending_;
};

} // namespace vesk
