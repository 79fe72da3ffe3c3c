#pragma once

#include <mutex>
#include <vector>

#include "sequencer/midi_sink.h"

namespace sequencer {

struct RecordedMessage {
    std::vector<uint8_t> bytes;
    PlaybackClock::time_point deadline;
    PlaybackClock::time_point sentAt; // the clock when Send was called
};

// Keeps every message with its deadline and the time it was sent. Thread-safe.
class RecordingSink : public MidiSink {
public:
    void Send(const uint8_t* bytes, size_t size, PlaybackClock::time_point deadline) override;

    // Returns the messages recorded so far and forgets them.
    std::vector<RecordedMessage> Take();
    std::vector<RecordedMessage> Messages() const;

private:
    mutable std::mutex mutex_;
    std::vector<RecordedMessage> messages_;
};

} // namespace sequencer
