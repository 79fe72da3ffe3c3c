#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "active_song_number.h"
#include "caesura_counter.h"
#include "countdown_caesura.h"
#include "find_next_control_event_result.h"
#include "kit/locks.h"
#include "loop_event_list.h"
#include "player_osc_callback.h"
#include "vesk_core/events.h"
#include "vesk_core/show_data.h"
#include "vesk_core/song_log.h"
#include "vesk_midi/how_to_play.h"
#include "vesk_midi/time_code_converter.h"

// The flow control of the current song: where cuts, vamps, repeats, fermatas, caesuras and OSC
// cues lie, and the loop and jump state while playback runs through them. The concrete player
// derives from it, supplies its HowToPlay and drives it from its playback thread.
//
// stateLock_ guards the flow state. It is released before the GUI updater, the caesura counts
// and the notification registry are called; where several locks are needed they are taken
// together (std::lock).
class ShowControl {
public:
    using PairedEventMap = std::map<unsigned, std::list<const cmn::VeskEvent*>>;

    // What loading a song builds, made ahead so that putting it in place only swaps it in.
    struct SongMaterial {
        const vesk_midi::SongData* songData = nullptr;
        HowToPlay::Song flowSong;    // for the flow control's HowToPlay
        HowToPlay::Song displaySong; // for the GUI updater's
        std::optional<TimeCodeConverter::Song> timeCode;
        CaesuraCounter caesuras;
        // Points into the song log and into `caesuras`.
        PairedEventMap pairedEvents;
        std::shared_ptr<const std::vector<CL::Osc>> oscEvents;
        bool attacca = false;
    };

    ShowControl(ActiveSongNumber& activeSongNumber, vesk_midi::ShowData& showData);
    virtual ~ShowControl();
    ShowControl(const ShowControl&) = delete;
    ShowControl& operator=(const ShowControl&) = delete;

    // Starts the song afresh at its start tick; true when the start lies in a cut and a jump to
    // the cut's end was requested.
    virtual bool FullReset();
    virtual bool GetConductorMode();
    virtual unsigned GetEndTickIndex();
    virtual unsigned GetStartTickIndex();
    // Reads the current song number's show data and change-log edits.
    virtual void LoadSong();
    // Builds the song's material from its show data and the active change log (under the log's
    // shared lock), touching nothing of the loaded song. Any thread; std::out_of_range for a song
    // the show data or the change log lacks.
    std::unique_ptr<SongMaterial> PrepareSong(const std::string& song);
    // Loads the prepared song, which the caller has made the current song number: its material is
    // swapped in and what was loaded is left in `material`, for the caller to release. Nothing is
    // copied, allocated or freed.
    void LoadPreparedSong(SongMaterial& material);
    // The change log was replaced or edited: re-reads the current song's edits.
    virtual void NotifyNewChangeLog();
    // The concrete player stopped at the pending caesura: seeks back onto it.
    virtual void OnCaesuraStop();
    virtual void ResetGuiUpdate();
    // Moves the flow to the tick (at least the song's start); true when the target lies in a cut
    // and the jump past it was handed to the player through "internal_cut".
    virtual bool Seek(unsigned tick);
    virtual double VolumeAtTick(const std::string& song, unsigned tick);
    virtual double VolumeAtTick(unsigned tick);
    virtual void ReceivedSeekFromUser();

    void LoadNewChangeLog();
    void ResetCaesuraState(unsigned tick);

    bool SongIsAttacca(const std::string& song);
    bool SongIsNotSkip(const std::string& song);
    void SetAttaccaState(const std::string& song, unsigned char value);

    bool HasPendingCaesura();
    bool GetFermataCanceledCaesura();
    void ClearFermataCanceledCaesura();
    bool GetJump();
    bool GetJumpForVampRepeatOrCut();
    void ClearJump();
    void DoOscProcessing(bool on);

    // The user leaves the live fermata, the queued caesura or the first live vamp.
    void FlowControlExit();
    // Sends the vamp light and files the current flow-control status (or the caesura count).
    void CheckForRemainingVampRepeatOrFermata();
    // An advance step reports the light and status only when they change; after this call the
    // next step reports them in any case (playback starts, the window may have cleared them).
    void ReportFlowAfresh();
    // At the end of the first live loop event: another pass, or the event ends.
    void ProcessLoopEventsAtCurrentTickIndex();

    // Seeks to the marker before / after the displayed tick; SeekRight does nothing without one.
    void SeekLeft();
    void SeekRight();
    unsigned GetSeekLeft();
    // vesk_ext::NoNextMarker when no marker follows the displayed tick.
    unsigned GetSeekRight();
    double ConvertTickIndexToSeconds(unsigned tick);
    // (seconds at the tick, seconds at the song's end).
    std::pair<double, double> GetTimeCodeSecondsPair(unsigned tick);

    // Installs the cue receiver; cues held since construction are replayed into it once.
    void SetOscCallback(std::shared_ptr<vesk::PlayerOscCallback> callback);
    std::shared_ptr<vesk::PlayerOscCallback> GetOscCallback();

    unsigned GetTickIndex();
    unsigned GetMinStartTickIndex();
    // The bar start after / before the displayed tick; the latter passes one bar more when the
    // previous one lies less than 960 ticks behind. HowToPlay::SongEnd / SongBegin past the ends.
    unsigned GetNextMeasureTickIndex();
    unsigned GetPreviousMeasureTickIndex();
    std::recursive_mutex& GetSeekLock();
    unsigned GetCaesuraTickIndex();
    unsigned GetLastSeekTickIndex();

protected:
    using StateLock = std::unique_lock<std::recursive_mutex>;
    using SeekAndStateLocks = kit::TwoLocks<StateLock, StateLock>;

    virtual void ResetControlVariables();
    // The countdown at the current tick of the next queued caesura; std::logic_error when none
    // is queued.
    virtual int GetCaesuraCountdown();
    virtual HowToPlay& GetHowToPlay() = 0;
    // The tick of the next queued caesura; std::logic_error when none is queued.
    virtual unsigned GetFirstCaesuraStackTickIndex();
    virtual void FinishLoadingSongLog_();
    virtual unsigned GetCaesuraTickIndexAlignedWithClock(unsigned tick);
    virtual void LoadStartAndEndTickIndices();
    // Records a jump to the target. The caller holds stateLock_ (with seekLock_ for a seek) and
    // passes what it holds; an override may release and retake it but returns with it held.
    virtual void SetJump(unsigned target, const kit::LockInterface& locks, bool forVampRepeatOrCut);

    // Asks what lies in the stretch [from, to); the answer is findNextControlEventResult_.
    void FindNextControlEventOnAdvance(unsigned from, unsigned to);
    // Stops the stretch at the next queued caesura before to (or before the limit): true when it
    // did. Takes stateLock_ (callers on the flow control's own paths hold it already).
    bool AdvanceToCaesura(unsigned to, std::optional<unsigned> limit);
    // Moves to the tick without recording a jump; takes stateLock_.
    void DoSkipAhead(unsigned tick);
    void DoExpireFermata();
    void DoRepeatOff();
    // A cut starting exactly at the tick: stores its end and returns true.
    bool HasCutAtTickIndex(unsigned tick, unsigned* end);
    // Takes in the loop events and caesuras that hold the target; (true, the cut's end) when the
    // target lies in a cut. skipCaesuraAtTarget leaves a caesura exactly at the target alone.
    // Takes stateLock_.
    std::pair<bool, unsigned> FindNextControlEventOnSeek(unsigned target, bool skipCaesuraAtTarget);
    // Seeks to the first tick at or after the target that lies in no cut; returns it.
    unsigned RecoverySeek(unsigned target);
    bool HasCaesuraAtTickIndex(unsigned tick);
    // Hands every cue of [from, to) to the OSC callback, the latest first; a negative delay is 0.
    void TriggerOsc_(unsigned from, unsigned to, int delayMs);

    void SetTickIndex(unsigned tick);
    unsigned GetPreJumpTickIndex();
    unsigned GetLastJumpTargetTickIndex();

    FindNextControlEventResult findNextControlEventResult_;

private:
    SongMaterial MakeSongMaterial_(const std::string& song, const vesk_midi::SongData& songData,
                                   const CL::SongLog& songLog);
    void BuildPairedEventMap_(SongMaterial& material, const CL::SongLog& songLog);
    static void BuildOscEventStructures_(SongMaterial& material, const CL::SongLog& songLog);
    // Swaps the material in; stateLock_ and the GUI updater's mutex are held.
    void SwapInMaterial_(SongMaterial& material);

    void DoFindNextControlEventOnAdvance_(unsigned from, unsigned to);
    // The part of an advance step after the caesura check, under stateLock_; returns how many
    // caesuras it met at from, each owing one SendCounts once the lock is released.
    unsigned FindControlEventsFrom_(unsigned from, unsigned to);
    void DoFlowControlExit_();
    unsigned FindFirstNonCut_(unsigned tick);
    bool GetFermata();
    bool InsertLoopEvent_(const cmn::VeskEvent* event, unsigned tick);
    bool StackHoldsCaesuraAt_(unsigned tick) const;
    // Reports the vamp lamp and files the flow-control status at the position; with onlyChanges,
    // only what differs from what was last reported.
    void ReportFlowState_(bool onlyChanges);

    bool DetectCaesuraAtTickIndex_(unsigned tick);
    bool SendCounts();
    bool SendCaesuraCount();
    void ExpireOutOfRangeCaesuras(unsigned tick);
    void SetCaesuraPost_(bool post);

    std::recursive_mutex stateLock_;
    ActiveSongNumber& activeSongNumber_;
    const vesk_midi::SongData* songData_ = nullptr;
    vesk_midi::ShowData& showData_;
    std::atomic<unsigned> caesuraTickIndex_{0};
    CaesuraCounter caesuraCounter_;
    // Keeps the stack's blocks and the countdowns of its copies across songs, so that queueing a
    // caesura allocates nothing once the stack has been that deep.
    std::pmr::unsynchronized_pool_resource caesuraStackMemory_;
    std::pmr::deque<CountdownCaesura> caesuraStack_{&caesuraStackMemory_};
    bool caesuraPending_ = false;
    bool caesuraPost_ = false;
    bool caesuraCountOnSeek_ = false;
    unsigned caesuraCountOnSeekTickIndex_ = 0;
    // A copy of the live fermata: the song log it came from may be replaced while it is live.
    CL::Fermata fermataEvent_;
    LoopEventList loopEvents_;
    // What the flow reports last said: the vamp lamp, and the status filed (none after a caesura's).
    struct ShownFlowStatus {
        std::string_view type;
        int count = 0;
        bool operator==(const ShownFlowStatus&) const = default;
    };
    std::optional<bool> shownVampOn_;
    std::optional<ShownFlowStatus> shownStatus_;
    PairedEventMap pairedEventMap_;
    // Latest first; replaced whole on a reload, so that a hand-over reads it without a copy.
    std::shared_ptr<const std::vector<CL::Osc>> oscEvents_;
    std::atomic<unsigned> tickIndex_{0};
    unsigned lastSeekTickIndex_ = 0;
    std::atomic<unsigned> preJumpTickIndex_{0};
    std::atomic<unsigned> lastJumpTargetTickIndex_{0};
    std::shared_ptr<vesk::PlayerOscCallback> oscCallback_;
    std::atomic<bool> doOscProcessing_{false};
    bool songIsAttacca_ = false;
    bool fermata_ = false;
    bool fermataCanceledCaesura_ = false;
    bool jump_ = false;
    bool jumpForVampRepeatOrCut_ = false;
    std::atomic<unsigned> startTickIndex_{0};
    std::atomic<unsigned> endTickIndex_{0};
    std::recursive_mutex seekLock_;
    // Guards the converter alone: a song load rebuilds it while conversions run on other threads.
    std::mutex timeCodeLock_;
    TimeCodeConverter timeCodeConverter_;
};
