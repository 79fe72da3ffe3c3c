/*
 * Gives callers the track and click settings of the player's mixer state. Each call goes straight
 * to that state through Mixer_, and nothing is kept here, so a read returns what the mixer holds
 * at that moment and a write needs no further step to reach it.
 */
#include "player_chain/quenta_interface.h"

#include "sequencer/mixer_state.h"

QuentaInterface::~QuentaInterface() = default;

// Returns a copy ordered by track id; names changed later do not show in it.
std::map<uint16_t, std::string> QuentaInterface::GetTrackNamesByTrackId()
{
    const sequencer::MixerState& mixer = Mixer_();
    std::map<uint16_t, std::string> names;
    for (uint16_t track : mixer.TrackIds())
        names[track] = mixer.GetName(track);
    return names;
}

bool QuentaInterface::GetTrackIsMuted(uint16_t track)
{
    return Mixer_().GetMuted(track);
}

bool QuentaInterface::GetTrackIsSoloed(uint16_t track)
{
    return Mixer_().GetSoloed(track);
}

// Asks for the mute that comes from another track's solo, which is read and set apart from the
// track's own mute.
bool QuentaInterface::GetTrackIsMutedByOtherSolo(uint16_t track)
{
    return Mixer_().GetMutedByOtherSolo(track);
}

bool QuentaInterface::GetTrackIsVocalTrack(uint16_t track)
{
    return Mixer_().GetVocal(track);
}

uint8_t QuentaInterface::GetTrackPan(uint16_t track)
{
    return Mixer_().GetPan(track);
}

uint8_t QuentaInterface::GetTrackVolume(uint16_t track)
{
    return Mixer_().GetVolume(track);
}

uint8_t QuentaInterface::GetTrackProgramId(uint16_t track)
{
    return Mixer_().GetProgram(track);
}

uint8_t QuentaInterface::GetClickVolume()
{
    return Mixer_().GetClickVolume();
}

void QuentaInterface::SetTrackIsMuted(uint16_t track, bool muted)
{
    Mixer_().SetMuted(track, muted);
}

void QuentaInterface::SetTrackIsSoloed(uint16_t track, bool soloed)
{
    Mixer_().SetSoloed(track, soloed);
}

// Sets this mark alone; the call passes on neither a solo nor a mute of the track's own.
void QuentaInterface::SetTrackIsMutedByOtherSolo(uint16_t track, bool muted)
{
    Mixer_().SetMutedByOtherSolo(track, muted);
}

void QuentaInterface::SetTrackPan(uint16_t track, uint8_t pan)
{
    Mixer_().SetPan(track, pan);
}

void QuentaInterface::SetTrackVolume(uint16_t track, uint8_t volume)
{
    Mixer_().SetVolume(track, volume);
}

void QuentaInterface::SetTrackProgramId(uint16_t track, uint8_t program)
{
    Mixer_().SetProgram(track, program);
}

void QuentaInterface::SetClickVolume(uint8_t volume)
{
    Mixer_().SetClickVolume(volume);
}

void QuentaInterface::ResetMixerToDefaultSettings()
{
    Mixer_().ResetToDefaults();
}

// Fetched from the player at each call rather than stored.
sequencer::MixerState& QuentaInterface::Mixer_()
{
    return GetMidiPlayer().GetMixer();
}
