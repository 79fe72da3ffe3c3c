#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "player_chain/midi_interface.h"

namespace sequencer {
class MixerState;
}

// The façade with the mixer of the current song's tracks (MIDI channels 0-15) and the click. The
// player reloads the song's defaults at each song load. Values above 127 are clamped; an unknown
// track is ignored by the setters and gives false or 0.
class QuentaInterface : public MidiInterface {
public:
    ~QuentaInterface() override;

    // Every track of the current song, ascending.
    std::map<uint16_t, std::string> GetTrackNamesByTrackId();
    bool GetTrackIsMuted(uint16_t track);
    bool GetTrackIsSoloed(uint16_t track);
    bool GetTrackIsMutedByOtherSolo(uint16_t track);
    bool GetTrackIsVocalTrack(uint16_t track);
    uint8_t GetTrackPan(uint16_t track);
    uint8_t GetTrackVolume(uint16_t track);
    uint8_t GetTrackProgramId(uint16_t track);
    uint8_t GetClickVolume();

    void SetTrackIsMuted(uint16_t track, bool muted);
    void SetTrackIsSoloed(uint16_t track, bool soloed);
    void SetTrackIsMutedByOtherSolo(uint16_t track, bool muted);
    void SetTrackPan(uint16_t track, uint8_t pan);
    void SetTrackVolume(uint16_t track, uint8_t volume);
    void SetTrackProgramId(uint16_t track, uint8_t program);
    void SetClickVolume(uint8_t volume);
    // Every track back to the song's defaults; the click volume stays.
    void ResetMixerToDefaultSettings();

protected:
    using MidiInterface::MidiInterface;

private:
    sequencer::MixerState& Mixer_();
};
