#include "lateness.h"

#include <algorithm>
#include <chrono>

Lateness MeasureLateness(const std::vector<sequencer::RecordedMessage>& messages)
{
    std::vector<double> late;
    late.reserve(messages.size());
    for (const sequencer::RecordedMessage& message : messages)
        late.push_back(std::chrono::duration<double, std::micro>(message.sentAt - message.deadline).count());
    if (late.empty())
        return {};
    std::sort(late.begin(), late.end());
    const auto at = [&late](double fraction) { return late[static_cast<size_t>(fraction * (late.size() - 1))]; };
    return { late.size(), late.front(), at(0.5), at(0.99), late.back() };
}
