#include "CueHandOver.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

namespace vesk {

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
}

void CueHandOver::Send(const CL::Osc& cue, unsigned delayMs)
{
    const std::string& networkId = cue.osc_properties().NetworkId();
    const std::string& message = cue.osc_properties().Message();
    Record record;
    record.tick = cue.abs_time();
    record.delayMs = delayMs;
    record.fits = networkId.size() + message.size() <= kTextCapacity;
    record.networkIdSize = record.fits ? static_cast<std::uint16_t>(networkId.size()) : 0;
    record.messageSize =
        static_cast<std::uint16_t>(record.fits ? message.size() : std::min(message.size(), kReportedCommand));
    char* at = std::copy_n(networkId.data(), record.networkIdSize, record.text);
    std::copy_n(message.data(), record.messageSize, at);
    if (!ring_->TryPush(record))
        dropped_.fetch_add(1, std::memory_order_relaxed);
    Wake_();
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
    Record record;
    while (ring_->TryPop(record))
        Deliver_(record, receiver_);
    if (const unsigned dropped = dropped_.exchange(0, std::memory_order_relaxed))
        std::cerr << dropped << " OSC cue" << (dropped == 1 ? " was" : "s were") << " not sent: more than "
                  << kRecords << " waited for the GUI thread\n";
}

void CueHandOver::Deliver_(const Record& record, const Receiver& receiver)
{
    std::string networkId(record.text, record.networkIdSize);
    std::string message(record.text + record.networkIdSize, record.messageSize);
    if (!record.fits) {
        std::cerr << "OSC cue at tick " << record.tick << " (\"" << message << "...\") was not sent: its "
                  << "destination and command take more than " << kTextCapacity << " bytes\n";
        return;
    }
    receiver(CL::Osc(record.tick, std::string(), CL::OscProperties(std::move(message), std::move(networkId))),
             record.delayMs);
}

} // namespace vesk
