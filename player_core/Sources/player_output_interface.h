#pragma once

#include <cstdint>

namespace vesk_audio {

// The volume a SetVolume or GetVolume call addresses.
enum VolumeType : uint8_t {
    kShowVolume = 0, // the show's volume at the position, restored when the user stops
    kUserVolume = 1, // the user's volume
};

// What the playback engine asks of the player.
class PlayerOutputInterface {
public:
    virtual ~PlayerOutputInterface();

    virtual bool HasPendingCaesura() = 0;
    virtual bool CurrentSongIsAttacca() = 0;
    virtual void GUINotifyCaesura() = 0;
    // The flow control has re-read the change log.
    virtual void NewChangeLogLoaded() = 0;
    virtual bool GetJump() = 0;
    virtual void ClearJump() = 0;
    virtual bool GetJumpForVampRepeatOrCut() = 0;
    virtual bool GetFermataCanceledCaesura() = 0;
    // Starts or resumes playback.
    virtual void Play() = 0;
};

} // namespace vesk_audio
