#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "active_song_number.h"
#include "player_output_interface.h"
#include "player_state.h"
#include "vesk_midi/user_controls.h"

class ShowControl;

// Base of the concrete player: its state and current song behind their locks, the user's tempo
// scale and transposition, and the shared parts of stop, continue, change-log reload and measure
// steps. The playback engine's questions go to the song's flow control.
//
// The two subscriptions ("internal_cut", "stopped_at_end_of_song") reach derived parts, so they
// act only between EnableSubscriptions, which the most derived class calls at the end of its
// construction, and RemoveSubscriptions, which it calls first in its destructor.
class Player : public virtual vesk_audio::PlayerOutputInterface {
public:
    using TickMapping = std::function<unsigned(unsigned)>;

    explicit Player(const std::string& showFolder);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool HasPendingCaesura() override;
    bool CurrentSongIsAttacca() override;
    void GUINotifyCaesura() override;
    bool GetJump() override;
    void ClearJump() override;
    bool GetJumpForVampRepeatOrCut() override;
    bool GetFermataCanceledCaesura() override;

    virtual void EnsureGuiIsCurrent();
    virtual double GetElapsedTime() = 0;
    virtual ShowControl& GetShowControl() = 0;
    // Stops playback when it runs; true when it stopped something.
    virtual bool StopIfPlaying() = 0;
    virtual void LoadSong(std::string song) = 0;
    // Moves to the next song; true when there is none.
    virtual bool NextSong() = 0;
    virtual void Pause(bool flag) = 0;
    virtual void Fade(std::function<void()> done, float seconds);
    virtual void FadeTo(std::function<void()> done, float seconds, float level);
    virtual void PrevSong() = 0;
    virtual bool SetVolume(double level);
    virtual bool SetVolume(double level, vesk_audio::VolumeType type);
    virtual double GetVolume();
    virtual double GetVolume(vesk_audio::VolumeType type);
    virtual void Seek(unsigned tick) = 0;
    virtual void SeekLeft() = 0;
    virtual void SeekRight() = 0;
    virtual void SeekToPreviousMeasure();
    virtual void SeekToNextMeasure();
    virtual void SetAttaccaState(const std::string& song, unsigned char value);
    virtual unsigned GetMinStartTickIndex();
    virtual void SetTempoScale(double factor);
    virtual void SetTransposition(int semitones);
    virtual void PrepareForExit() = 0;
    virtual void Shutdown() = 0;
    // Halts the playback engine before a shut-down or a change-log switch.
    virtual void HaltPlayback() = 0;
    virtual void StopPlayback() = 0;
    // Leaves the current vamp, fermata or caesura while playing (a faded player first cancels the
    // fade); a stopped or paused player reports the flow state and plays.
    virtual void FlowControlExit();
    virtual void Continue();
    virtual void CancelFade(bool);
    virtual void SetOutputDeviceUid(const char* uid);
    virtual std::string GetOutputDeviceUid();
    virtual void JumpToTickIndex(unsigned tick) = 0;

    PlayerState GetPlayerState();
    void SetPlayerState(PlayerState state);
    // Playing or Faded.
    bool IsPlaying();
    bool IsStopped();
    void IsResetting(bool resetting);
    bool IsResetting();
    // The settled displayed tick of the GUI updater.
    unsigned GetTickIndex();
    UserControls& GetUserControls();
    ActiveSongNumber& GetActiveSongNumberRef();

    void UserCancelCaesura();
    void UserRequestedStop();
    void NotifyNewChangeLog();
    // After the active change log changed: stops, re-reads it and seeks to mapping(displayed tick).
    void LoadNewChangeLog(const TickMapping& mapping);
    // When the displayed tick lies in [start, end): seeks to mapping(start).
    void MovePlayheadOutOfCut(unsigned start, unsigned end, const TickMapping& mapping);

protected:
    virtual void ResetPlayerNoFillBuffers();

    void SetActiveSongNumber(const std::string& song);
    // Makes the song current, leaving the number it replaces in `song`; allocates nothing.
    void SwapActiveSongNumber(std::string& song);
    void ResetForRecovery();
    void ResetForRecoveryAdvance();
    bool GetUserCanceledCaesura();
    bool GetChangeLogReloaded() const;
    void ClearChangeLogReloaded();

    void EnableSubscriptions();
    void RemoveSubscriptions();

private:
    void StoppedAtEndOfSong();

    std::recursive_mutex stateLock_;
    ActiveSongNumber activeSongNumber_;
    PlayerState state_ = PlayerState::Stopped;
    UserControls userControls_;
    mutable std::mutex outputDeviceLock_;
    std::string outputDeviceUid_;
    bool isResetting_ = false;
    bool userCanceledCaesura_ = false;
    std::atomic<bool> changeLogReloaded_{false};
    std::atomic<bool> subscriptionsEnabled_{false};
};
