#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_update.h"
#include "player.h"
#include "player_chain/midi_player_options.h"

class MidiShowControl;
class MidiTimeCodeController;
namespace vesk_midi {
class ShowData;
}
namespace sequencer {
class MixerState;
}

// The concrete MIDI player: renders the current song's MIDI and click, stretch by stretch, on one
// long-lived playback thread ("MidiPlayback"), asking its flow control before each stretch where
// to stop, loop or jump. Transport calls change state and wake the thread; they never join it.
class MidiPlayer : public Player {
public:
    MidiPlayer(const std::string& showFolder, vesk_midi::ShowData& show, MidiTimeCodeController& timeCode,
               MidiPlayerOptions options = {});
    ~MidiPlayer() override;

    // Reads the playback position without engine locks, for the GUI updater.
    gui::GuiUpdate::PositionSource GuiUpdatePositionSource();
    // Lets the "internal_cut" and "stopped_at_end_of_song" notices reach this player; called once
    // the GUI updater is installed and the first song is loaded.
    void Start();
    sequencer::MixerState& GetMixer();

    // Output interface.
    void NewChangeLogLoaded() override;
    void Play() override;

    // Player.
    double GetElapsedTime() override;
    ShowControl& GetShowControl() override;
    bool StopIfPlaying() override;
    void LoadSong(std::string song) override;
    bool NextSong() override;
    void Pause(bool fadeCompleted) override;
    void Fade(std::function<void()> done, float seconds) override;
    void FadeTo(std::function<void()> done, float seconds, float level) override;
    void CancelFade(bool) override;
    void PrevSong() override;
    using Player::GetVolume;
    using Player::SetVolume;
    bool SetVolume(double level, vesk_audio::VolumeType type) override;
    double GetVolume(vesk_audio::VolumeType type) override;
    void Seek(unsigned tick) override;
    void SeekLeft() override;
    void SeekRight() override;
    void SetAttaccaState(const std::string& song, unsigned char value) override;
    void PrepareForExit() override;
    void Shutdown() override;
    void HaltPlayback() override;
    void StopPlayback() override;
    void JumpToTickIndex(unsigned tick) override;

    // Test seams. The two Advance calls need the manual clock: they run the playback loop on the
    // calling thread, over n ticks or ms milliseconds of the virtual clock.
    void AdvanceTicks(uint32_t n);
    void AdvanceMilliseconds(double ms);
    void SetStretchTicks(uint32_t ticks);
    uint32_t GetPosition() const;
    // Returns once the song that follows the current one at its end has been prepared (or found
    // to be none) for the show as it is now.
    void WaitForNextSongPlan();

protected:
    // After a change-log switch: the song's click edits and loops are read again.
    void ResetPlayerNoFillBuffers() override;

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
};
