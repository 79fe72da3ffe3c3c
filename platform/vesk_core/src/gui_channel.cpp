/*
 * Carries reports from sending threads to observer callbacks, which run on a worker thread of the
 * channel. Send puts a report into a ring without taking the mutex, or merges a state report into
 * its kind's slot when the ring is too full, and then wakes the worker, which drains ring and
 * slots through DeliverOne. Each registration change stores a snapshot under a new generation, and
 * a report carries its generation, so it goes by the codes in force when it was sent. sent_ and
 * delivered_ count reports, merged and dropped ones included, which is what Flush waits on.
 */
#include "gui_channel.h"

#include <algorithm>
#include <exception>

#include "kit/thread_names.h"
#include "vesk_core/file_functions.h"

namespace notify::detail {

namespace {

std::size_t IndexOf(GuiReportKind kind)
{
    return static_cast<std::size_t>(kind);
}

uint32_t BitOf(GuiReportKind kind)
{
    return uint32_t{1} << IndexOf(kind);
}

// Kinds whose report shows a state: a newer one makes a waiting one stale.
bool ShowsAState(GuiReportKind kind)
{
    switch (kind) {
    case GuiReportKind::StatusFlowControl:
    case GuiReportKind::Key:
    case GuiReportKind::Tempo:
    case GuiReportKind::Meter:
    case GuiReportKind::Transposition:
    case GuiReportKind::TempoScale:
    case GuiReportKind::BarBeat:
    case GuiReportKind::Marker:
    case GuiReportKind::PageNum:
    case GuiReportKind::Playhead:
    case GuiReportKind::SongTitle:
    case GuiReportKind::MidiNotification:
    case GuiReportKind::VampOn:
    case GuiReportKind::VampOff:
    case GuiReportKind::StatusVolume:
    case GuiReportKind::StatusClickResolution:
    case GuiReportKind::StatusTargetTempo:
        return true;
    default:
        return false;
    }
}

// At most `capacity` bytes, never ending inside a UTF-8 sequence.
std::size_t CutLength(std::string_view text, std::size_t capacity)
{
    if (text.size() <= capacity)
        return text.size();
    // Steps back while the first byte left out is a continuation byte. With capacity 4, "abc"
    // followed by the two bytes C3 A9 goes from 4 to 3, so the whole character is dropped.
    std::size_t length = capacity;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

// Stops the channel thread when the library is unloaded. The channel itself is never destroyed,
// so a report sent by another library's late destructor is simply dropped.
struct CloseAtExit {
    ~CloseAtExit() { GuiChannel::Instance().Close(); }
} closeAtExit;

} // namespace

static_assert(static_cast<std::size_t>(GuiReportKind::Count) <= 32, "one bit per kind");

GuiChannel& GuiChannel::Instance()
{
    // Allocated once and never deleted, so the reference stays valid during static destruction.
    static GuiChannel* channel = new GuiChannel;
    return *channel;
}

// A kind nobody registered returns before any counter is touched. The registered kinds are read
// before the generation, the reverse of the order in which they are stored, so a sender that sees
// a new kind also sees a generation that includes it.
void GuiChannel::Send(GuiReportKind kind, int value, std::string_view text)
{
    if (closed_.load(std::memory_order_acquire) ||
        !(registeredKinds_.load(std::memory_order_acquire) & BitOf(kind)))
        return;
    // Raised before the generation is read: while it is above zero ForgetOldRegistrationsLocked
    // keeps the snapshot this report may refer to.
    ++sendsInProgress_;
    PlainReport report;
    report.generation = generation_.load(std::memory_order_acquire);
    report.kind = kind;
    report.value = value;
    report.length = static_cast<uint16_t>(CutLength(text, kTextCapacity));
    text.copy(report.text, report.length);
    report.text[report.length] = '\0';
    // The count before the increment doubles as the report's place in the sending order, which
    // DeliverOne uses to spot stale states.
    report.stamp = sent_.fetch_add(1);
    if (ShowsAState(kind)) {
        // State reports leave the last kKeptRoom places free for the kinds that must not be lost.
        if (!ring_.TryPush(report, kRingCapacity - kKeptRoom))
            Merge(report);
    } else {
        // Never dropped: waits for room only when the room kept for these is taken too. Once the
        // channel closes, it goes as a later send does.
        while (!ring_.TryPush(report)) {
            if (stopping_.load(std::memory_order_acquire)) {
                // Takes the report out of the count again, or Flush would wait for a delivery that
                // never comes.
                --sent_;
                break;
            }
            std::this_thread::yield();
        }
    }
    --sendsInProgress_;
    Wake();
}

// Keeps the newest stored report of a kind and counts how many sends it stands for. Busy acts as a
// small lock on the slot: whoever sets it may touch the report and the count until storing Full or
// Empty.
void GuiChannel::Merge(const PlainReport& report)
{
    MergeSlot& slot = merged_[IndexOf(report.kind)];
    int state = slot.state.load(std::memory_order_relaxed);
    for (;;) {
        if (state == MergeSlot::Busy) {
            // Another sender or the channel thread copies the slot: a copy's time.
            std::this_thread::yield();
            state = slot.state.load(std::memory_order_relaxed);
            continue;
        }
        // The weak exchange may fail for no reason, and on failure it reloads state, so the loop
        // simply judges the slot anew.
        if (slot.state.compare_exchange_weak(state, MergeSlot::Busy, std::memory_order_acquire))
            break;
    }
    if (state == MergeSlot::Empty)
        slot.merged = 0;
    slot.report = report;
    ++slot.merged;
    slot.state.store(MergeSlot::Full, std::memory_order_release);
}

// Succeeds only on a Full slot. counts receives the number of sends merged into it, so five merged
// sends later raise delivered_ by 5.
bool GuiChannel::TakeMerged(std::size_t kind, PlainReport& report, uint64_t& counts)
{
    MergeSlot& slot = merged_[kind];
    int full = MergeSlot::Full;
    if (!slot.state.compare_exchange_strong(full, MergeSlot::Busy, std::memory_order_acquire))
        return false;
    report = slot.report;
    counts = slot.merged;
    slot.merged = 0;
    slot.state.store(MergeSlot::Empty, std::memory_order_release);
    return true;
}

// The counter must change before the notify, because a waiter compares it with the value it last
// saw and sleeps on if they are equal.
void GuiChannel::Wake()
{
    wakeups_.fetch_add(1, std::memory_order_release);
    wakeups_.notify_one();
}

void GuiChannel::Close()
{
    std::unique_lock lock(mutex_);
    // closed_ turns new sends away and bars a new worker from starting, while stopping_ ends the
    // worker and frees senders waiting for room.
    closed_ = true;
    stopping_ = true;
    Wake();
    if (!worker_.joinable())
        return;
    // A thread cannot join itself.
    if (IsChannelThread()) {
        // Called from an observer: the thread ends by itself once nothing waits.
        worker_.detach();
        return;
    }
    std::thread worker = std::move(worker_);
    // The worker needs the mutex to finish its deliveries, so joining while holding it would never
    // end.
    lock.unlock();
    worker.join();
    lock.lock();
    workerId_ = {};
    // What a sender put in while the thread ended is dropped, as a later send is.
    PlainReport report;
    // Dropped reports still count as delivered, so that the count can catch up with sent_.
    while (ring_.TryPop(report))
        ++delivered_;
    uint64_t counts = 0;
    for (std::size_t kind = 0; kind < kKinds; ++kind)
        if (TakeMerged(kind, report, counts))
            delivered_ += counts;
    progress_.notify_all();
}

void GuiChannel::Reopen()
{
    // Close takes the mutex itself, so it must come before the lock here.
    Close();
    std::lock_guard lock(mutex_);
    closed_ = false;
    stopping_ = false;
    StartWorkerLocked();
}

// Waits until as many reports as had been sent at this moment are done; later sends do not prolong
// it. On the channel thread it returns at once, since waiting there would block the very
// deliveries it waits for.
void GuiChannel::Flush()
{
    std::unique_lock lock(mutex_);
    if (IsChannelThread() || !worker_.joinable())
        return;
    const uint64_t target = sent_.load();
    // A close ends the wait too: it drops what a sender put in while the thread ended.
    progress_.wait(lock, [this, target] { return delivered_ >= target || !worker_.joinable(); });
}

uint64_t GuiChannel::AddObserver()
{
    std::lock_guard lock(mutex_);
    const uint64_t id = nextObserverId_++;
    observers_.emplace(id, Observer{});
    StartWorkerLocked();
    return id;
}

// After this returns on another thread, no callback of the observer is running or will start.
// Called from within a callback it cannot wait, as that callback may be its own.
void GuiChannel::RemoveObserver(uint64_t id)
{
    std::unique_lock lock(mutex_);
    observers_.erase(id);
    RegistrationsChangedLocked();
    if (IsChannelThread())
        return;
    progress_.wait(lock, [this, id] { return inFlight_ != id; });
}

void GuiChannel::SetCallback(uint64_t id, EventObserver::CallbackFunc fn, void* context)
{
    // Shared, so DeliverOne can hold on to a function that is replaced while it runs.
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
    RegistrationsChangedLocked();
}

// Rebuilds the whole snapshot from the observers and appends it instead of changing the last one,
// because waiting reports may still refer to older generations.
void GuiChannel::RegistrationsChangedLocked()
{
    Registrations registrations;
    uint32_t kinds = 0;
    for (const auto& [id, observer] : observers_) {
        for (std::size_t kind = 0; kind < kKinds; ++kind) {
            if (const auto& code = observer.codes[kind]) {
                registrations[kind].push_back(Recipient{id, *code});
                kinds |= uint32_t{1} << kind;
            }
        }
    }
    const uint64_t generation = generation_.load() + 1;
    registrations_.emplace_back(generation, std::move(registrations));
    // The generation is published after its snapshot is stored and before the kinds, matching the
    // order in which Send reads them.
    generation_.store(generation, std::memory_order_release);
    registeredKinds_.store(kinds, std::memory_order_release);
}

// Searches from the newest back for the last snapshot not younger than the report. With
// generations 3, 4 and 6 stored, a report of generation 4 gets the second.
const GuiChannel::Registrations& GuiChannel::RegistrationsAtLocked(uint64_t generation) const
{
    for (auto entry = registrations_.rbegin(); entry != registrations_.rend(); ++entry)
        if (entry->first <= generation)
            return entry->second;
    return registrations_.front().second;
}

void GuiChannel::ForgetOldRegistrationsLocked()
{
    // Only the newest registrations can matter once no send is under way and nothing waits.
    if (registrations_.size() < 2 || sendsInProgress_.load() != 0 || !ring_.Empty())
        return;
    for (const MergeSlot& slot : merged_)
        if (slot.state.load(std::memory_order_acquire) != MergeSlot::Empty)
            return;
    registrations_.erase(registrations_.begin(), registrations_.end() - 1);
}

// The epoch tells a worker that it has been replaced. One detached by a Close from a callback
// would otherwise carry on after Reopen clears stopping_.
void GuiChannel::StartWorkerLocked()
{
    if (worker_.joinable() || closed_)
        return;
    const uint64_t epoch = ++workerEpoch_;
    worker_ = std::thread(&GuiChannel::Run, this, epoch);
    workerId_ = worker_.get_id();
}

void GuiChannel::Run(uint64_t epoch)
{
    kit::threadNames.SetNameOfCurrentThread("gui_dispatcher");
    std::unique_lock lock(mutex_);
    for (;;) {
        // Read before looking for work: a Wake that arrives after the last check changes the
        // counter, so the wait below returns at once and no report is left lying.
        const uint32_t seen = wakeups_.load(std::memory_order_acquire);
        if (DeliverWaiting(lock))
            continue;
        // Tested only after a round that found nothing, so a stopping worker first hands out what
        // waits.
        if (stopping_ || workerEpoch_ != epoch)
            return;
        ForgetOldRegistrationsLocked();
        lock.unlock();
        wakeups_.wait(seen, std::memory_order_acquire);
        lock.lock();
    }
}

// Empties the ring before the merge slots and tells whether there was anything. The lock is held
// on entry and exit but given up during callbacks.
bool GuiChannel::DeliverWaiting(std::unique_lock<std::mutex>& lock)
{
    bool any = false;
    PlainReport report;
    while (ring_.TryPop(report)) {
        any = true;
        DeliverOne(lock, report, 1);
    }
    uint64_t counts = 0;
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        if (TakeMerged(kind, report, counts)) {
            any = true;
            DeliverOne(lock, report, counts);
        }
    }
    return any;
}

// Calls each recipient that still exists, never under the lock. A report of a state older than
// one already handed out is stale and skipped.
void GuiChannel::DeliverOne(std::unique_lock<std::mutex>& lock, const PlainReport& report, uint64_t counts)
{
    const std::size_t kind = IndexOf(report.kind);
    // A merged report can be handed out before an older one of its kind still in the ring; the
    // older stamp then marks that one as out of date.
    const bool stale = ShowsAState(report.kind) && report.stamp < lastStamp_[kind];
    if (!stale) {
        lastStamp_[kind] = std::max(lastStamp_[kind], report.stamp);
        // Copied, because a callback may register or remove observers and change the stored
        // snapshots while the lock is released.
        const std::vector<Recipient> recipients = RegistrationsAtLocked(report.generation)[kind];
        for (const Recipient& recipient : recipients) {
            // Looked up again for each recipient, since an earlier callback may have removed this
            // one.
            const auto found = observers_.find(recipient.id);
            if (found == observers_.end() || !found->second.fn)
                continue;
            const auto fn = found->second.fn;
            void* const context = found->second.context;
            // Set before unlocking, so RemoveObserver on another thread sees the call and waits
            // until it is cleared.
            inFlight_ = recipient.id;
            lock.unlock();
            try {
                (*fn)(recipient.code, report.value, report.text, context);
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
    // Counted even when the report was stale or had no recipient, or Flush would never reach its
    // target.
    delivered_ += counts;
    progress_.notify_all();
}

bool GuiChannel::IsChannelThread() const
{
    return std::this_thread::get_id() == workerId_;
}

} // namespace notify::detail
