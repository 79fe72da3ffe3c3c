/*
 * Gives the playback loop a narrow way into the show's flow control: it places the position, asks
 * what lies ahead in a stretch and passes on OSC cues.
 */
#include "player_chain/midi_show_control.h"

MidiShowControl::MidiShowControl(ActiveSongNumber& activeSongNumber, vesk_midi::ShowData& showData,
                                 const UserControls& controls)
    : ShowControl(activeSongNumber, showData)
    , howToPlay_(controls)
{
}

MidiShowControl::~MidiShowControl() = default;

FindNextControlEventResult MidiShowControl::AdvanceStep(uint32_t from, uint32_t to)
{
    // The search leaves its answer in a member; the caller gets a copy.
    FindNextControlEventOnAdvance(from, to);
    return findNextControlEventResult_;
}

void MidiShowControl::MovePosition(uint32_t tick)
{
    SetTickIndex(tick);
}

uint32_t MidiShowControl::LastJumpTarget()
{
    return GetLastJumpTargetTickIndex();
}

void MidiShowControl::HandOverOsc(uint32_t from, uint32_t to, int delayMs)
{
    TriggerOsc_(from, to, delayMs);
}

HowToPlay& MidiShowControl::GetHowToPlay()
{
    return howToPlay_;
}
