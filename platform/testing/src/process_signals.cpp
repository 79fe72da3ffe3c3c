/*
 * Reads the signal state of a process and its threads from the status files under /proc.
 * SignalsOfStatus turns one hexadecimal mask into signal numbers, and the other functions test
 * those sets. An unreadable file gives empty text and so an empty set, which makes a vanished
 * process look as if it ignored nothing and had nothing pending.
 */
#include "platform_testing/process_signals.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vesk::fixtures {

namespace {

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::filesystem::path ProcessFolder(pid_t pid)
{
    return "/proc/" + std::to_string(pid);
}

} // namespace

std::set<int> SignalsOfStatus(const std::string& statusText, const std::string& field)
{
    // The newline ties the name to a line start, so a field on the very first line is not found.
    const std::string key = "\n" + field + ":";
    const std::size_t at = statusText.find(key);
    if (at == std::string::npos)
        return {};
    const uint64_t mask = std::stoull(statusText.substr(at + key.size()), nullptr, 16);
    std::set<int> listed;
    for (int signalNumber = 1; signalNumber <= 64; ++signalNumber) {
        // Bit 0 stands for signal 1: the mask 0x4002 has bits 1 and 14 set and gives signals 2 and
        // 15.
        if (mask & (uint64_t{1} << (signalNumber - 1)))
            listed.insert(signalNumber);
    }
    return listed;
}

std::vector<std::string> ThreadsNotBlocking(pid_t pid, const std::set<int>& signalNumbers)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(ProcessFolder(pid) / "task", error)) {
        const std::string status = FileText(task.path() / "status");
        // A thread can end between the listing and the read; without this it would be reported as
        // not blocking.
        if (status.empty())
            continue;
        const std::set<int> blocked = SignalsOfStatus(status, "SigBlk");
        if (!std::includes(blocked.begin(), blocked.end(), signalNumbers.begin(), signalNumbers.end())) {
            std::string name = FileText(task.path() / "comm");
            name.erase(std::remove(name.begin(), name.end(), '\n'), name.end());
            names.push_back(name);
        }
    }
    return names;
}

bool SignalIgnored(pid_t pid, int signalNumber)
{
    return SignalsOfStatus(FileText(ProcessFolder(pid) / "status"), "SigIgn").count(signalNumber) > 0;
}

bool SignalPending(pid_t pid, int signalNumber)
{
    // This mask covers signals pending for the whole process; one sent to a single thread does not
    // show here.
    return SignalsOfStatus(FileText(ProcessFolder(pid) / "status"), "ShdPnd").count(signalNumber) > 0;
}

} // namespace vesk::fixtures
