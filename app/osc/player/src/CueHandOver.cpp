#include "CueHandOver.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace vesk {
namespace {

void Deliver(const CueHandOver::Receiver& receiver, std::uint32_t tick, unsigned delayMs,
             std::string networkId, std::string message)
{
    receiver(CL::Osc(tick, std::string(), CL::OscProperties(std::move(message), std::move(networkId))),
             delayMs);
}

} // namespace

CueHandOver::CueHandOver(Receiver receiver)
    : receiver_(std::move(receiver))
    , wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    , ring_(std::make_unique<kit::BoundedQueue<Record, kRecords>>())
{
    if (wakeFd_ < 0)
        throw std::system_error(errno, std::generic_category(), "OSC cue hand-over");
    notifier_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Drain_(); });
}

CueHandOver::~CueHandOver()
{
    notifier_.reset();
    ::close(wakeFd_);
    Spill* spill = spills_.load(std::memory_order_acquire);
    while (spill != nullptr) {
        Spill* next = spill->next;
        delete spill;
        spill = next;
    }
}

void CueHandOver::Send(const CL::Osc& cue, unsigned delayMs)
{
    const std::string& networkId = cue.osc_properties().NetworkId();
    const std::string& message = cue.osc_properties().Message();
    bool inRing = false;
    if (networkId.size() + message.size() <= kTextCapacity) {
        Record record;
        record.tick = cue.abs_time();
        record.delayMs = delayMs;
        record.networkIdSize = static_cast<std::uint16_t>(networkId.size());
        record.messageSize = static_cast<std::uint16_t>(message.size());
        std::copy_n(message.data(), message.size(),
                    std::copy_n(networkId.data(), networkId.size(), record.text));
        inRing = ring_->TryPush(record);
    }
    if (!inRing)
        Spill_(cue, delayMs);
    Wake_();
}

void CueHandOver::Spill_(const CL::Osc& cue, unsigned delayMs)
{
    // The count is read after this thread's last ring push and before its next one.
    auto* spill = new Spill{cue.abs_time(),
                            delayMs,
                            cue.osc_properties().NetworkId(),
                            cue.osc_properties().Message(),
                            ring_->Claimed(),
                            spills_.load(std::memory_order_relaxed)};
    while (!spills_.compare_exchange_weak(spill->next, spill, std::memory_order_release,
                                          std::memory_order_relaxed)) {
    }
}

void CueHandOver::Wake_()
{
    const std::uint64_t one = 1;
    // Fails only when the counter is full, and then a wake-up is waiting anyway.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void CueHandOver::Drain_()
{
    std::uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &wakes, sizeof wakes);
    // A cue that is not there yet is being handed over; its own wake-up brings another drain.
    while (DeliverNext_()) {
    }
}

void CueHandOver::CollectSpills_()
{
    if (spills_.load(std::memory_order_acquire) == nullptr)
        return;
    Spill* newestFirst = spills_.exchange(nullptr, std::memory_order_acquire);
    Spill* oldestFirst = nullptr;
    while (newestFirst != nullptr) {
        Spill* next = newestFirst->next;
        newestFirst->next = oldestFirst;
        oldestFirst = newestFirst;
        newestFirst = next;
    }
    while (oldestFirst != nullptr) {
        Spill* next = oldestFirst->next;
        pending_.emplace(oldestFirst->ringBefore, std::unique_ptr<Spill>(oldestFirst));
        oldestFirst = next;
    }
}

// Hand-over order. The ring's positions follow its pushes, and a spill's count is the number of
// positions claimed when it was handed over, so for one sending thread the ring cues it handed
// over before a spill lie below that count and the ones after it at or above. Thus, for that
// thread:
// - a ring cue before a spill: delivered first, since a spill waits until every position below its
//   count is delivered;
// - a ring cue after a spill: its position p is at least the spill's count; the spill was in the
//   list before the cue was pushed, so it is collected after the cue is popped, and every collected
//   spill with a count up to p goes first;
// - two spills: the later one's count is not smaller, and equal counts keep their order.
// Cues of different threads handed over at the same time have no order between them.
// Each step leaves the state consistent before the receiver runs, so a receiver that runs an
// event loop of its own (and drains again inside it) neither repeats nor skips a cue.
bool CueHandOver::DeliverNext_()
{
    if (!holding_)
        holding_ = ring_->TryPop(held_);
    CollectSpills_();
    if (!pending_.empty() && pending_.begin()->first <= delivered_) {
        const std::unique_ptr<Spill> spill = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        Deliver(receiver_, spill->tick, spill->delayMs, std::move(spill->networkId),
                std::move(spill->message));
        return true;
    }
    if (!holding_)
        return false;
    std::string networkId(held_.text, held_.networkIdSize);
    std::string message(held_.text + held_.networkIdSize, held_.messageSize);
    holding_ = false;
    ++delivered_;
    Deliver(receiver_, held_.tick, held_.delayMs, std::move(networkId), std::move(message));
    return true;
}

} // namespace vesk
