#pragma once

#include <cstdint>

#include "find_next_control_event_result.h"
#include "show_control.h"
#include "vesk_midi/how_to_play.h"

class UserControls;

// The MIDI player's flow control: the engine's ShowControl with a HowToPlay over the player's user
// controls, and the driving steps the playback loop needs. Fermata and caesura ticks stay exact:
// the player renders at tick resolution.
class MidiShowControl : public ShowControl {
public:
    MidiShowControl(ActiveSongNumber& activeSongNumber, vesk_midi::ShowData& showData,
                    const UserControls& controls);
    ~MidiShowControl() override;

    // One advance step of the playback loop over [from, to): the flow control's answer.
    FindNextControlEventResult AdvanceStep(uint32_t from, uint32_t to);
    // The playback position moved to the tick without asking the flow control.
    void MovePosition(uint32_t tick);
    // The target of the last jump the flow control recorded.
    uint32_t LastJumpTarget();
    // Hands the stretch's OSC cues over with a delay in milliseconds (negative counts as 0).
    void HandOverOsc(uint32_t from, uint32_t to, int delayMs);

protected:
    HowToPlay& GetHowToPlay() override;

private:
    HowToPlay howToPlay_;
};
