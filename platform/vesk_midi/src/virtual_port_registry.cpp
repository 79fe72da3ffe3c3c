/*
 * Delivers injected messages to open virtual inputs and records what virtual outputs send. Opening
 * a source stores its sink under a fresh id; Inject calls the matching sinks with a receipt each,
 * and WaitForIdle blocks until the receipts are released. Connections are guarded by the delivery
 * lock, names, counters and recorded bytes by mutex_. The testing functions at the end forward to
 * the one process-wide registry.
 */
#include "virtual_port_registry.h"

#include "vesk_midi/virtual_ports.h"

namespace vesk_midi {

class VirtualPortRegistry::VirtualInput : public InputConnection {
public:
    VirtualInput(VirtualPortRegistry& registry, uint64_t id)
        : registry_(registry)
        , id_(id)
    {
    }
    // Close_ takes the delivery lock, so this waits for a running Inject; a sink must therefore
    // not destroy its own connection.
    ~VirtualInput() override { registry_.Close_(id_); }

private:
    VirtualPortRegistry& registry_;
    const uint64_t id_;
};

class VirtualPortRegistry::VirtualOutput : public OutputConnection {
public:
    VirtualOutput(VirtualPortRegistry& registry, size_t index)
        : registry_(registry)
        , index_(index)
    {
    }
    void Send(const uint8_t* bytes, size_t size) override
    {
        // Copies the bytes, as the caller's buffer need not outlast the call.
        registry_.Record_(index_, std::vector<uint8_t>(bytes, bytes + size));
    }

private:
    VirtualPortRegistry& registry_;
    const size_t index_;
};

VirtualPortRegistry& VirtualPortRegistry::Instance()
{
    static VirtualPortRegistry registry;
    return registry;
}

bool VirtualPortRegistry::HasPorts() const
{
    std::lock_guard lock(mutex_);
    return !sources_.empty() || !destinations_.empty();
}

void VirtualPortRegistry::SetSources(const std::vector<std::string>& names)
{
    std::lock_guard lock(mutex_);
    // Inputs already open keep their index and go on receiving what is injected for that number,
    // whatever its new name.
    sources_ = names;
}

void VirtualPortRegistry::SetDestinations(const std::vector<std::string>& names)
{
    std::lock_guard lock(mutex_);
    destinations_ = names;
    // Recorded messages are keyed by index, which may now mean another port, so they go with the
    // old names.
    sent_.clear();
}

void VirtualPortRegistry::Inject(uint8_t sourceIndex, const MidiMessage& message)
{
    // Sinks only queue the message; calling them under the delivery lock keeps a connection
    // from closing while its sink runs.
    std::lock_guard delivery(deliveryMutex_);
    for (const auto& [id, connection] : connections_) {
        // Each matching connection gets a receipt of its own. Without one the message is lost and
        // nothing is counted as unhandled.
        if (connection.sourceIndex == sourceIndex)
            connection.sink(ReceivedMessage{message, MakeReceipt_()});
    }
}

std::shared_ptr<void> VirtualPortRegistry::MakeReceipt_()
{
    {
        std::lock_guard lock(mutex_);
        ++unhandled_;
    }
    // A shared_ptr to null still runs its deleter when its last copy goes, so a message counts as
    // handled once nobody holds the receipt. The deleter locks mutex_, so that last copy must not
    // be dropped while mutex_ is held.
    return std::shared_ptr<void>(nullptr, [this](void*) {
        std::lock_guard lock(mutex_);
        if (--unhandled_ == 0)
            idle_.notify_all();
    });
}

bool VirtualPortRegistry::WaitForIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // True at once when nothing is outstanding, also before the first message; false when receipts
    // remain at the timeout.
    return idle_.wait_for(lock, timeout, [this] { return unhandled_ == 0; });
}

std::vector<std::vector<uint8_t>> VirtualPortRegistry::TakeSent(uint8_t destinationIndex)
{
    std::lock_guard lock(mutex_);
    auto found = sent_.find(destinationIndex);
    if (found == sent_.end())
        return {};
    std::vector<std::vector<uint8_t>> messages = std::move(found->second);
    // Erased so that the next call returns only what was sent since this one.
    sent_.erase(found);
    return messages;
}

std::vector<std::string> VirtualPortRegistry::SourceNames()
{
    std::lock_guard lock(mutex_);
    return sources_;
}

std::vector<std::string> VirtualPortRegistry::DestinationNames()
{
    std::lock_guard lock(mutex_);
    // Only listings through this method count; OpenDestination reads the names directly.
    ++destinationListings_;
    return destinations_;
}

size_t VirtualPortRegistry::DestinationListings() const
{
    std::lock_guard lock(mutex_);
    return destinationListings_;
}

std::unique_ptr<InputConnection> VirtualPortRegistry::OpenSource(size_t index, MessageSink sink)
{
    {
        // Released before the delivery lock is taken: holding it on would reverse the order in
        // Inject, and the two could deadlock.
        std::lock_guard lock(mutex_);
        CheckSourceIndex(index, sources_.size());
    }
    std::lock_guard delivery(deliveryMutex_);
    // Ids are not reused, so a closing input can remove only its own entry.
    const uint64_t id = nextConnectionId_++;
    connections_.emplace(id, Connection{index, std::move(sink)});
    return std::make_unique<VirtualInput>(*this, id);
}

std::unique_ptr<OutputConnection> VirtualPortRegistry::OpenDestination(size_t index)
{
    std::lock_guard lock(mutex_);
    CheckDestinationIndex(index, destinations_.size());
    return std::make_unique<VirtualOutput>(*this, index);
}

void VirtualPortRegistry::Close_(uint64_t connectionId)
{
    std::lock_guard delivery(deliveryMutex_);
    connections_.erase(connectionId);
}

void VirtualPortRegistry::Record_(size_t destinationIndex, std::vector<uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    sent_[destinationIndex].push_back(std::move(bytes));
}

} // namespace vesk_midi

namespace vesk_midi::testing {

void SetVirtualSources(const std::vector<std::string>& names)
{
    VirtualPortRegistry::Instance().SetSources(names);
}

void SetVirtualDestinations(const std::vector<std::string>& names)
{
    VirtualPortRegistry::Instance().SetDestinations(names);
}

void InjectMessage(uint8_t sourceIndex, uint8_t status, uint8_t data1, uint8_t data2)
{
    // Three bytes are handed over whatever the status; when they make no channel voice message,
    // nothing is injected.
    const uint8_t bytes[3] = {status, data1, data2};
    if (auto message = ChannelVoiceMessage(bytes, sizeof bytes))
        VirtualPortRegistry::Instance().Inject(sourceIndex, *message);
}

bool WaitForIdle(std::chrono::milliseconds timeout)
{
    return VirtualPortRegistry::Instance().WaitForIdle(timeout);
}

std::vector<std::vector<uint8_t>> TakeSentMessages(uint8_t destinationIndex)
{
    return VirtualPortRegistry::Instance().TakeSent(destinationIndex);
}

size_t DestinationListings()
{
    return VirtualPortRegistry::Instance().DestinationListings();
}

} // namespace vesk_midi::testing
