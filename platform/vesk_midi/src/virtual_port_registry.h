/*
 * Declares a port backend that keeps its state in memory under two locks, one for the open
 * connections and the delivery to them, one for the rest. The connections it hands out refer back
 * to it, so they have to be destroyed before it.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "port_backend.h"

namespace vesk_midi {

// Process-wide virtual ports: named sources that tests inject messages into, and named
// destinations that record what is sent to them.
class VirtualPortRegistry : public PortBackend {
public:
    static VirtualPortRegistry& Instance();

    bool HasPorts() const;
    void SetSources(const std::vector<std::string>& names);
    void SetDestinations(const std::vector<std::string>& names);
    void Inject(uint8_t sourceIndex, const MidiMessage& message);
    bool WaitForIdle(std::chrono::milliseconds timeout);
    std::vector<std::vector<uint8_t>> TakeSent(uint8_t destinationIndex);
    size_t DestinationListings() const;

    std::vector<std::string> SourceNames() override;
    std::vector<std::string> DestinationNames() override;
    std::unique_ptr<InputConnection> OpenSource(size_t index, MessageSink sink) override;
    std::unique_ptr<OutputConnection> OpenDestination(size_t index) override;

private:
    class VirtualInput;
    class VirtualOutput;

    // Raises unhandled_ and returns a token whose last release lowers it again.
    std::shared_ptr<void> MakeReceipt_();
    void Close_(uint64_t connectionId);
    void Record_(size_t destinationIndex, std::vector<uint8_t> bytes);

    struct Connection {
        size_t sourceIndex;
        MessageSink sink;
    };
    // Taken before mutex_ when both are needed.
    std::mutex deliveryMutex_;
    // Keyed by ascending id, so sinks are called in the order their connections were opened.
    std::map<uint64_t, Connection> connections_;
    uint64_t nextConnectionId_ = 1;

    // Mutable so that the const queries can lock it.
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::string> sources_;
    std::vector<std::string> destinations_;
    // Receipts still held; idle_ is notified when this falls to 0.
    size_t unhandled_ = 0;
    size_t destinationListings_ = 0;
    // By destination index; an entry appears with the first message sent and goes when it is
    // taken.
    std::map<size_t, std::vector<std::vector<uint8_t>>> sent_;
};

} // namespace vesk_midi
