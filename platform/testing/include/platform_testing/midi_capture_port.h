#pragma once

#include <RtMidi.h>

#include "sequencer/song_events.h"
#include "vesk_core/show_data.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace vesk::fixtures {

// A JACK MIDI input port of its own ("capture:in"), keeping the pitched note-ons that arrive
// (channel, note); the click channel is left out. Programs that use it link RtMidi, libjack and
// the sequencer.
class MidiCapturePort {
public:
    using Note = std::pair<uint8_t, uint8_t>;

    static constexpr uint8_t kClickChannel = 9;

    MidiCapturePort()
        : input_(RtMidi::UNIX_JACK, "capture")
    {
        input_.setCallback(&MidiCapturePort::Arrived, this);
        input_.openVirtualPort("in");
    }

    static bool IsPitchedNoteOn(const uint8_t* bytes, size_t size)
    {
        return size == 3 && (bytes[0] & 0xF0) == 0x90 && bytes[2] > 0 && (bytes[0] & 0x0F) != kClickChannel;
    }

    std::vector<Note> NoteOns()
    {
        std::lock_guard lock(mutex_);
        return notes_;
    }

private:
    static void Arrived(double, std::vector<unsigned char>* message, void* self)
    {
        auto& port = *static_cast<MidiCapturePort*>(self);
        if (!IsPitchedNoteOn(message->data(), message->size()))
            return;
        std::lock_guard lock(port.mutex_);
        port.notes_.emplace_back(message->at(0) & 0x0F, message->at(1));
    }

    std::mutex mutex_;
    std::vector<Note> notes_;
    RtMidiIn input_;
};

// The song's own pitched note-ons before the tick, in playing order: what a capture port hears.
inline std::vector<MidiCapturePort::Note> SongNoteOns(const vesk_midi::SongData& song, uint32_t before)
{
    std::vector<MidiCapturePort::Note> notes;
    const sequencer::SongEvents events(song);
    for (const sequencer::ScheduledEvent& event : events.Range(0, before)) {
        if (MidiCapturePort::IsPitchedNoteOn(event.bytes, event.size))
            notes.emplace_back(event.bytes[0] & 0x0F, event.bytes[1]);
    }
    return notes;
}

} // namespace vesk::fixtures
