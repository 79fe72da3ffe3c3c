/*
 * Holds a process-wide substitute device list and parses such lists from text. The setter, the
 * clearing function and the reader share one mutex, and the reader returns a copy, so callers use
 * it without the lock.
 */
#include "fake_output_devices.h"

#include <mutex>
#include <sstream>

#include "default_entry_name.h"

namespace vesk::audio {

namespace {

std::mutex fakeMutex;
std::optional<std::vector<AudioDevice>> fakeDevices;

} // namespace

void SetFakeOutputDevicesForTesting(std::vector<AudioDevice> devices)
{
    std::lock_guard lock(fakeMutex);
    fakeDevices = std::move(devices);
}

void ClearFakeOutputDevicesForTesting()
{
    std::lock_guard lock(fakeMutex);
    fakeDevices.reset();
}

std::optional<std::vector<AudioDevice>> FakeOutputDevices()
{
    std::lock_guard lock(fakeMutex);
    return fakeDevices;
}

std::vector<AudioDevice> ParseOutputDeviceList(const std::string& text)
{
    std::vector<AudioDevice> devices;
    std::istringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        // Only the first "=" separates, so "a=b=c" gives the id "a" and the name "b=c".
        const auto separator = entry.find('=');
        if (separator == std::string::npos || separator == 0)
            continue;
        // The name comes first in AudioDevice, the reverse of the text's order.
        AudioDevice device{entry.substr(separator + 1), entry.substr(0, separator)};
        if (device.name == kDefaultEntryName)
            continue;
        devices.push_back(std::move(device));
    }
    return devices;
}

} // namespace vesk::audio
