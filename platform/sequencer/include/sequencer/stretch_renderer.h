#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sequencer/click_track.h"
#include "sequencer/mixer_state.h"
#include "sequencer/scheduled_event.h"
#include "sequencer/song_events.h"

namespace sequencer {

// Turns one stretch [from, to) of a song into the messages to send: the song's events with the
// mixer and the transposition applied, merged in tick order with the click (which follows the
// click volume alone, is never muted and never transposed). Events at one tick: the song's
// first. Keeps which transposed note each note-on sent, so its note-off ends that note even when
// the transposition changed in between.
class StretchRenderer {
public:
    // Holds references: the three must outlive the renderer.
    StretchRenderer(const SongEvents& song, const ClickTrack& click, const MixerState& mixer);

    // The messages of the stretch. The vector is reused: it is valid until the next call.
    // Transposition applies to note numbers outside channel 9; a note moved outside 0-127 is
    // dropped (its note-off too).
    const std::vector<ScheduledEvent>& Render(uint32_t from, uint32_t to, int transposition);

    // Forgets the sounding notes; call after silencing the channels (stop, jump, song change).
    void Reset();
    // Exchanges the buffers Render reuses with another renderer, so that a renderer taking over
    // from one that has been rendering starts with its grown buffers.
    void SwapRoom(StretchRenderer& other);

private:
    static constexpr uint8_t kDrumChannel = 9;
    static constexpr uint8_t kNoNote = 0xFF;

    // Transposes a note message in place; false when it is to be dropped.
    bool Transpose_(ScheduledEvent& event, int transposition);

    const SongEvents& song_;
    const ClickTrack& click_;
    const MixerState& mixer_;
    std::vector<ScheduledEvent> clickBuffer_;
    std::vector<ScheduledEvent> output_;
    std::array<std::array<uint8_t, 128>, 16> sentNote_; // note of the song -> note sent, or kNoNote
};

} // namespace sequencer
