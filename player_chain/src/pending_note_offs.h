#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sequencer/midi_sink.h"
#include "sequencer/scheduled_event.h"

// Note-offs handed to an output ahead of their deadlines. An output that drops what is not yet
// due leaves their notes sounding, so a stop silences these notes too.
class PendingNoteOffs {
public:
    using TimePoint = sequencer::PlaybackClock::time_point;

    // Call for each message handed over ahead.
    void Observe(const uint8_t* bytes, size_t size, TimePoint deadline);
    // Forgets the note-offs due before the time: long sent.
    void ForgetBefore(TimePoint time);
    // The note-offs due from the time on, the ones the output has not sent, in place of what
    // `messages` held; forgets all.
    void Take(TimePoint from, std::vector<sequencer::ScheduledEvent>& messages);

private:
    struct NoteOff {
        TimePoint deadline;
        uint8_t status;
        uint8_t note;
    };
    std::vector<NoteOff> noteOffs_;
};
