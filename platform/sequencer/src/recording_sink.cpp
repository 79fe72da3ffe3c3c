/*
 * Copies each message into a list guarded by a mutex, so the caller may reuse its buffer after
 * Send.
 */
#include "sequencer/recording_sink.h"

#include <utility>

namespace sequencer {

void RecordingSink::Send(const uint8_t* bytes, size_t size, PlaybackClock::time_point deadline)
{
    // Taken before the copy and the lock, so that neither delays the recorded time.
    const PlaybackClock::time_point sentAt = PlaybackClock::now();
    RecordedMessage message{std::vector<uint8_t>(bytes, bytes + size), deadline, sentAt};
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
}

std::vector<RecordedMessage> RecordingSink::Take()
{
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
}

std::vector<RecordedMessage> RecordingSink::Messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

} // namespace sequencer
