#pragma once

#include "kit/bounded_queue.h"
#include "vesk_core/events.h"

#include <QSocketNotifier>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace vesk {

// Carries OSC cues from the playback thread to the thread that made the hand-over, without a lock
// or an allocation on the sending side: each cue's tick, destination and command are copied into a
// fixed record of a fixed ring, and an eventfd wakes the receiving thread's event loop, which takes
// the records in order and hands each cue, rebuilt (without its event id), to the receiver.
//
// A cue whose texts do not fit a record, or that finds the ring full, is dropped on the sending
// side; the receiving thread names it (or counts them) on standard error when it next drains.
class CueHandOver {
public:
    using Receiver = std::function<void(const CL::Osc& cue, unsigned delayMs)>;

    // Room a cue's network id and command take together.
    static constexpr std::size_t kTextCapacity = 1008;
    // What a report of a cue that did not fit shows of its command.
    static constexpr std::size_t kReportedCommand = 60;
    static constexpr std::size_t kRecords = 128;

    // On the receiving thread, which needs a Qt event loop.
    explicit CueHandOver(Receiver receiver);
    ~CueHandOver();
    CueHandOver(const CueHandOver&) = delete;
    CueHandOver& operator=(const CueHandOver&) = delete;

    // Any thread. Never waits and never allocates.
    void Send(const CL::Osc& cue, unsigned delayMs);

private:
    struct Record {
        std::uint32_t tick;
        std::uint32_t delayMs;
        std::uint16_t networkIdSize;
        std::uint16_t messageSize;
        // False: the texts did not fit; the record keeps the command's start for the report.
        bool fits;
        char text[kTextCapacity];
    };

    void Wake_();
    void Drain_();
    static void Deliver_(const Record& record, const Receiver& receiver);

    Receiver receiver_;
    int wakeFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<kit::BoundedQueue<Record, kRecords>> ring_;
    std::atomic<unsigned> dropped_{0};
};

} // namespace vesk
