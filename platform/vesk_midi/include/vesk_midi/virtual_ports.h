#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Virtual MIDI ports for tests. While the registry holds any port, it replaces the machine's
// source and destination lists.
namespace vesk_midi::testing {

void SetVirtualSources(const std::vector<std::string>& names);
void SetVirtualDestinations(const std::vector<std::string>& names);

// Hands the message to every dispatcher connected to that source, for delivery on its input
// thread; dropped when none is connected.
void InjectMessage(uint8_t sourceIndex, uint8_t status, uint8_t data1, uint8_t data2);
// True once every injected message has been handled; false at the timeout.
bool WaitForIdle(std::chrono::milliseconds timeout);

// Messages sent to a virtual destination so far, each as its bytes; reading clears them.
std::vector<std::vector<uint8_t>> TakeSentMessages(uint8_t destinationIndex);

// How often the destination list has been read so far.
size_t DestinationListings();

} // namespace vesk_midi::testing
