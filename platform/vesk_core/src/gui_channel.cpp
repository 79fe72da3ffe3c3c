#include "gui_channel.h"

#include <exception>

#include "kit/thread_names.h"
#include "vesk_core/file_functions.h"

namespace notify::detail {

namespace {

std::size_t IndexOf(GuiReportKind kind)
{
    return static_cast<std::size_t>(kind);
}

// Stops the channel thread when the library is unloaded. The channel itself is never destroyed,
// so a report sent by another library's late destructor is simply dropped.
struct CloseAtExit {
    ~CloseAtExit() { GuiChannel::Instance().Close(); }
} closeAtExit;

}  // namespace

GuiChannel& GuiChannel::Instance()
{
    static GuiChannel* channel = new GuiChannel;
    return *channel;
}

void GuiChannel::Send(GuiReportKind kind, int value, std::string text)
{
    std::lock_guard lock(mutex_);
    if (closed_)
        return;
    auto recipients = RecipientsOf(kind);
    if (recipients.empty())
        return;
    if (!worker_.joinable()) {
        worker_ = std::thread(&GuiChannel::Run, this);
        workerId_ = worker_.get_id();
    }
    queue_.push_back(Report{std::move(recipients), value, std::move(text)});
    ++sent_;
    workAvailable_.notify_one();
}

void GuiChannel::Close()
{
    std::unique_lock lock(mutex_);
    closed_ = true;
    stopping_ = true;
    workAvailable_.notify_one();
    if (!worker_.joinable())
        return;
    if (IsChannelThread()) {
        // Called from an observer: the thread ends by itself once the queue is empty.
        worker_.detach();
        return;
    }
    std::thread worker = std::move(worker_);
    lock.unlock();
    worker.join();
    lock.lock();
    workerId_ = {};
}

void GuiChannel::Reopen()
{
    Close();
    std::lock_guard lock(mutex_);
    closed_ = false;
    stopping_ = false;
}

void GuiChannel::Flush()
{
    std::unique_lock lock(mutex_);
    if (IsChannelThread())
        return;
    const uint64_t target = sent_;
    progress_.wait(lock, [this, target] { return delivered_ >= target; });
}

uint64_t GuiChannel::AddObserver()
{
    std::lock_guard lock(mutex_);
    const uint64_t id = nextObserverId_++;
    observers_.emplace(id, Observer{});
    return id;
}

void GuiChannel::RemoveObserver(uint64_t id)
{
    std::unique_lock lock(mutex_);
    observers_.erase(id);
    if (IsChannelThread())
        return;
    progress_.wait(lock, [this, id] { return inFlight_ != id; });
}

void GuiChannel::SetCallback(uint64_t id, EventObserver::CallbackFunc fn, void* context)
{
    auto shared = fn ? std::make_shared<const EventObserver::CallbackFunc>(std::move(fn)) : nullptr;
    std::lock_guard lock(mutex_);
    Observer& observer = observers_.at(id);
    observer.fn = std::move(shared);
    observer.context = context;
}

void GuiChannel::Register(uint64_t id, GuiReportKind kind, int code)
{
    std::lock_guard lock(mutex_);
    observers_.at(id).codes[IndexOf(kind)] = code;
}

void GuiChannel::Run()
{
    kit::threadNames.SetNameOfCurrentThread("gui_dispatcher");
    std::unique_lock lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (queue_.empty())
            return;
        const Report report = std::move(queue_.front());
        queue_.pop_front();
        Deliver(lock, report);
        ++delivered_;
        progress_.notify_all();
    }
}

// Calls each recipient that still exists, never under the lock.
void GuiChannel::Deliver(std::unique_lock<std::mutex>& lock, const Report& report)
{
    for (const Recipient& recipient : report.recipients) {
        const auto found = observers_.find(recipient.id);
        if (found == observers_.end() || !found->second.fn)
            continue;
        const auto fn = found->second.fn;
        void* const context = found->second.context;
        inFlight_ = recipient.id;
        lock.unlock();
        try {
            (*fn)(recipient.code, report.value, report.text.c_str(), context);
        } catch (const std::exception& e) {
            vesk::VeskLogException(e.what(), "vesk_core/gui_channel", __LINE__);
        } catch (...) {
            vesk::VeskLogException("Unknown exception.", "vesk_core/gui_channel", __LINE__);
        }
        lock.lock();
        inFlight_ = 0;
        progress_.notify_all();
    }
}

std::vector<GuiChannel::Recipient> GuiChannel::RecipientsOf(GuiReportKind kind) const
{
    std::vector<Recipient> recipients;
    for (const auto& [id, observer] : observers_) {
        if (const auto& code = observer.codes[IndexOf(kind)])
            recipients.push_back(Recipient{id, *code});
    }
    return recipients;
}

bool GuiChannel::IsChannelThread() const
{
    return std::this_thread::get_id() == workerId_;
}

}  // namespace notify::detail
