#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fade_gain.h"
#include "pending_note_offs.h"
#include "playback_beat_clock.h"
#include "playback_channel_volume.h"
#include "playback_output.h"
#include "playback_song.h"
#include "playback_time_code.h"
#include "player_chain/midi_player.h"
#include "player_chain/midi_show_control.h"
#include "player_state.h"
#include "prepared_song.h"
#include "sequencer/channel_state.h"
#include "sequencer/midi_sink.h"
#include "sequencer/mixer_state.h"
#include "song_change_worker.h"

// The inside of MidiPlayer: the output state behind one mutex, and the playback loop that the
// "MidiPlayback" thread (or, with the manual clock, the test) runs stretch by stretch, with MIDI
// time code and beat clock beside the song.
//
// mutex_ guards the engine's state. Under it the engine takes only the player's state lock and the
// mixer state's mutex, which take no other lock; it calls nothing of ShowControl that locks, no
// GUI updater or completion, and sends no MIDI message. Messages are decided under the lock and
// queued in the outbox; only the thread that runs the playback loop (the "MidiPlayback" thread,
// or with the manual clock the caller) sends them, outside the lock. So a transport call never
// waits for a send, and a stop's note-offs, queued behind the message being sent, can never be
// overtaken by it. The one notification sent under it is Play's "playback started", on the GUI
// channel, which takes no lock and allocates nothing: sent before the playback thread can take
// the lock and before a later transport call can, it reaches the window ahead of what they report.
class MidiPlayer::Engine {
public:
    using TimePoint = sequencer::PlaybackClock::time_point;
    static constexpr int64_t kNoJump = -1;

    Engine(MidiPlayer& player, vesk_midi::ShowData& show, MidiTimeCodeController& timeCode,
           const MidiPlayerOptions& options);
    ~Engine();

    // Transport (midi_player_transport.cpp).
    void Play();
    void Hold(PlayerState state, bool resetFade);
    // The user's stop: a jump the flow control recorded and playback has not taken is dropped, so
    // Play starts where playback stopped.
    void Stop();
    bool StopIfPlaying();
    // Stops after a failure on the playback thread: notes off, state stopped, the GUI told.
    void StopAfterFailure();
    void RecordJump(uint32_t tick);
    void DropPendingJump();
    void Shutdown();

    // Songs (midi_player_songs.cpp).
    // Builds the song, then puts it in place; the replaced song is released on the calling thread.
    void ChangeSong(const std::string& song);
    void ReloadSongMaterial();
    // An attacca or skip changed: what follows the current song is planned again.
    void WhatFollowsChanged();
    void WaitForNextSongPlan() const { worker_.WaitUntilPlanned(); }
    bool HasSong() const;
    double ElapsedSeconds();

    // Levels and fades (midi_player_volume.cpp).
    void StartFade(FadeGain::Kind kind, double target, float seconds, std::function<void()> done);
    void CancelFade();
    bool SetVolume(double level, vesk_audio::VolumeType type);
    double GetVolume(vesk_audio::VolumeType type) const;

    // The playback loop (playback_loop.cpp).
    enum class StepOutcome {
        Idle,        // not rendering
        Progressed,  // a stretch, a jump or a flow decision was made
        Interrupted, // a transport call ended the stretch early
        TimeUp,      // the manual clock reached its limit
    };
    // One stretch of at most maxTicks ticks, ending no later than `until` when given.
    StepOutcome Step(uint32_t maxTicks, std::optional<TimePoint> until);
    void AdvanceTicks(uint32_t n);
    void AdvanceMilliseconds(double ms);

    // The thread (playback_thread.cpp).
    void StartThread();
    void JoinThread();

    uint32_t Position() const;
    void SetStretchTicks(uint32_t ticks);

    MidiShowControl& Flow() { return showControl_; }
    const vesk_midi::ShowData& Show() const { return show_; }
    sequencer::MixerState& Mixer() { return mixer_; }
    bool IsManual() const { return manualClock_; }

private:
    // What a stretch starts from, settled under the lock before the flow control is asked.
    struct StretchStart {
        uint32_t pos = 0;
        uint32_t end = 0;
        uint32_t songEnd = 0;
        uint64_t generation = 0;
        uint64_t stops = 0;
        double level = 0.0;
        bool reportVolume = false;
        bool fadedOut = false;
        std::function<void()> fadeDone;
    };

    struct Outgoing {
        TimePoint deadline;
        uint32_t tick;
        uint8_t bytes[10];
        uint8_t size;
    };

    // All *Locked members need mutex_ held.
    TimePoint NowLocked() const;
    TimePoint DeadlineLocked(uint32_t tick) const;
    // The deadline of a time on the song's tempo map (seconds from tick 0).
    TimePoint DeadlineAtLocked(double songSeconds) const;
    uint32_t TickAtLocked(TimePoint time) const;
    void AnchorLocked(uint32_t tick, TimePoint time);
    // The user's tempo scale times the change log's at the tick.
    double TempoScaleLocked(uint32_t tick) const;
    void FollowTempoScaleLocked(uint32_t tick);
    double LevelLocked(TimePoint now) const;
    void HoldLocked(PlayerState state);
    // Silences the sounding notes. Where playback ran on to the end of a stretch still ahead of
    // now, after the messages already handed to the sink, at that end; otherwise now, dropping
    // the messages handed to the sink ahead of time that have not gone out, and moving the
    // position back to the first of them. Returns when the silence is due.
    TimePoint SilenceLocked();
    void RewindToLocked(TimePoint sentUntil);
    // Silences and starts again from the jump's target, or else from the position.
    void RestartLocked(TimePoint now, std::optional<uint32_t> jump);
    void ApplyLevelLocked(TimePoint now);
    // Sends the mixer's program and pan where the user changed them since the last send.
    void FollowMixerLocked(TimePoint now);
    // Queues the message for the sink; FlushLocked sends it. SendLocked also follows the notes.
    void QueueLocked(const uint8_t* bytes, size_t size, TimePoint deadline);
    void SendLocked(const uint8_t* bytes, size_t size, TimePoint deadline);
    void SendEventLocked(sequencer::ScheduledEvent event, TimePoint deadline, double level);
    // Sends what is queued, with the lock released while sending. Only the thread that runs the
    // playback loop calls it. A send that throws drops the rest of its batch.
    void FlushLocked(std::unique_lock<std::mutex>& lock);
    // After a transport call queued messages: the caller sends them with the manual clock,
    // otherwise the playback thread is woken to.
    void HandOverLocked(std::unique_lock<std::mutex>& lock);
    // Waits for the deadline (the manual clock moves to it); false when a transport call came.
    bool WaitUntilLocked(std::unique_lock<std::mutex>& lock, TimePoint deadline, uint64_t generation);
    void InterruptLocked();
    uint32_t StretchEndLocked(uint32_t pos, uint32_t songEnd, uint32_t maxTicks,
                              std::optional<TimePoint> until) const;

    // The jump the flow control recorded (a seek, a loop, a caesura stop), taken from it.
    std::optional<uint32_t> TakeFlowJump();
    // True when a transport call came since the stretch started; a jump the flow control recorded
    // for it after a stop is dropped.
    bool AbandonedSince(const StretchStart& start);
    // Takes a pending jump, restarts the output after a break, follows tempo scale, mixer and
    // level, ends a finished fade, and sizes the stretch.
    StretchStart BeginStretchLocked(uint32_t maxTicks, std::optional<TimePoint> until);
    // Asks the flow control about the stretch and acts on its answer.
    StepOutcome PlayStretch(const StretchStart& start);
    // Sends the stretch's messages at their deadlines; false when interrupted.
    bool RenderStretch(uint32_t from, uint32_t to, uint64_t generation);
    void HoldAtCaesura(uint32_t tick, uint64_t generation);
    void EndOfSong(uint64_t generation);
    // At the end of an attacca song: puts the next song in place and returns true. The song the
    // worker prepared is swapped in; without one (what follows changed a moment ago) the song is
    // decided and built here.
    bool FollowAttacca();
    // Everything the song needs, built without touching the loaded one.
    std::unique_ptr<PreparedSong> Prepare(const std::string& song);
    std::shared_ptr<PlaybackSong> BuildSong(const std::string& song);
    // Swaps the prepared song in and makes it current; `song` then holds the replaced one.
    void LoadPrepared(PreparedSong& song);
    // On the worker: the song after the current one when that is an attacca song, or null.
    std::unique_ptr<PreparedSong> PlanAfterCurrentSong();
    // "stopped_at_end_of_song", whose receivers load the next song.
    static void SendSongEndNotice();
    void ThreadMain();
    // One stretch on the playback thread. An exception never ends the thread: it is logged, and
    // playback stops with its notes off, so the player stays usable.
    void StepOrStop();

    MidiPlayer& player_;
    vesk_midi::ShowData& show_;
    const bool manualClock_;
    const bool realTimePriority_;
    MidiShowControl showControl_;
    sequencer::MixerState mixer_;
    PlaybackOutput output_;
    // Replaced by the playback loop when it restarts with nothing queued for the old one: written
    // only by the loop's thread, under the lock, so that thread also reads it without.
    std::shared_ptr<sequencer::MidiSink> sink_;
    // Chosen by Play, not taken over yet; and the output it replaced, released by the next Play so
    // that no output is closed on the playback thread.
    std::shared_ptr<sequencer::MidiSink> nextSink_;
    std::shared_ptr<sequencer::MidiSink> retiredSink_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool rendering_ = false;
    bool restart_ = true;
    bool shutdown_ = false;
    std::shared_ptr<PlaybackSong> song_;
    sequencer::ChannelState channels_;
    PlaybackChannelVolume channelVolume_;
    PlaybackTimeCode timeCode_;
    PlaybackBeatClock beatClock_;
    FadeGain fade_;
    double userVolume_ = 1.0;
    double showVolume_ = 1.0;
    uint32_t anchorTick_ = 0;
    TimePoint anchorTime_{};
    double anchorScale_ = 1.0;
    TimePoint virtualNow_{};
    // The deadline at which the last stretch ended, while playback ran on without a break: a jump
    // from there keeps the beat instead of starting at the (later) wake-up time.
    std::optional<TimePoint> continuity_;
    PendingNoteOffs pendingNoteOffs_;
    std::vector<sequencer::ScheduledEvent> mixerSetup_;
    TimePoint lastStatusVolume_{};
    uint32_t stretchTicks_;
    // Messages decided but not sent yet, and the batch being sent; both keep their capacity.
    std::vector<Outgoing> outbox_;
    std::vector<Outgoing> sending_;
    std::vector<Outgoing> outgoing_;
    std::vector<Outgoing> merged_;
    std::vector<sequencer::ScheduledEvent> scratch_;
    std::vector<sequencer::QuarterFrame> quarterFrames_;
    std::vector<sequencer::ClockPulse> clockPulses_;
    uint64_t ticksRendered_ = 0;

    // Read without the lock: the GUI updater's position source, and jumps requested from inside
    // the engine's own locks.
    std::atomic<uint32_t> position_{0};
    std::atomic<int64_t> pendingJump_{kNoJump};
    std::atomic<uint64_t> generation_{0};
    std::atomic<bool> hasSong_{false};
    // Counts the holds that stopped playback; changed under mutex_.
    std::atomic<uint64_t> stops_{0};

    std::thread thread_;
    // Last: its thread uses the members above and ends before they go.
    SongChangeWorker worker_;
};
