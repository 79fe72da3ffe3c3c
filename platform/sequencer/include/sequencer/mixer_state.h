#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sequencer/scheduled_event.h"
#include "vesk_core/show_data.h"

namespace sequencer {

// The mixer of the current song: per MIDI channel (0-15) mute, solo, mute by another track's
// solo, volume, pan and program, and the click volume. Written from the GUI thread and read by
// the playback thread; the lock is never held while calling out. A channel the song has no
// track for is unknown: setters ignore it and getters give false, 0 or "".
class MixerState {
private:
    struct Channel {
        bool known = false;
        vesk_midi::TrackInfo defaults;
        bool muted = false;
        bool soloed = false;
        bool mutedByOtherSolo = false;
        uint8_t volume = 0;
        uint8_t pan = 0;
        uint8_t program = 0;
    };

public:
    static constexpr uint8_t kMaxValue = 127;

    // A song's tracks at their defaults, made ahead of SwapTracks.
    struct Tracks {
        std::array<Channel, 16> channels;
    };

    static Tracks MakeTracks(const std::vector<vesk_midi::TrackInfo>& tracks);
    // The song's tracks and their defaults; every other channel becomes unknown.
    void LoadTracks(const std::vector<vesk_midi::TrackInfo>& tracks);
    // LoadTracks with tracks made ahead: the ones held so far are left in `tracks`.
    void SwapTracks(Tracks& tracks);
    // Every track back to its defaults; the click volume stays.
    void ResetToDefaults();

    std::vector<uint16_t> TrackIds() const; // ascending
    std::string GetName(uint16_t track) const;
    bool GetMuted(uint16_t track) const;
    bool GetSoloed(uint16_t track) const;
    bool GetMutedByOtherSolo(uint16_t track) const;
    bool GetVocal(uint16_t track) const;
    uint8_t GetVolume(uint16_t track) const;
    uint8_t GetPan(uint16_t track) const;
    uint8_t GetProgram(uint16_t track) const;
    uint8_t GetClickVolume() const;

    // Values above 127 are clamped to 127.
    void SetMuted(uint16_t track, bool muted);
    void SetSoloed(uint16_t track, bool soloed);
    void SetMutedByOtherSolo(uint16_t track, bool muted);
    void SetVolume(uint16_t track, uint8_t volume);
    void SetPan(uint16_t track, uint8_t pan);
    void SetProgram(uint16_t track, uint8_t program);
    void SetClickVolume(uint8_t volume);

    // Applies the mixer to one of the song's own events. False drops it: a note-on of a channel
    // that is muted, muted by another track's solo, not soloed while another is, or at volume 0.
    // Otherwise a note-on's velocity is scaled by volume / 127 (at least 1). Other messages pass.
    bool Filter(ScheduledEvent& event) const;

    // Program change and pan (controller 10) for every track, in channel order, with tick 0, in
    // place of what `messages` held (its storage is reused).
    void SetupMessages(std::vector<ScheduledEvent>& messages) const;

private:
    // The known channel, or null; the lock must be held.
    Channel* Find_(uint16_t track);
    const Channel* Find_(uint16_t track) const;
    static void Reset_(Channel& channel);

    // read(channel) under the lock; a value-initialised result for an unknown channel.
    template <class Read>
    auto Read_(uint16_t track, Read read) const
    {
        std::lock_guard lock(mutex_);
        const Channel* channel = Find_(track);
        return channel ? read(*channel) : decltype(read(*channel)){};
    }
    // write(channel) under the lock; nothing for an unknown channel.
    template <class Write>
    void Write_(uint16_t track, Write write)
    {
        std::lock_guard lock(mutex_);
        if (Channel* channel = Find_(track))
            write(*channel);
    }

    mutable std::mutex mutex_;
    std::array<Channel, 16> channels_;
    uint8_t clickVolume_ = kMaxValue;
};

} // namespace sequencer
