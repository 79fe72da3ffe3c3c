#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "active_song_number.h"
#include "caesura_counter.h"
#include "countdown_caesura.h"
#include "find_next_control_event_result.h"
#include "loop_event_list.h"
#include "player_osc_callback.h"
#include "vesk_core/events.h"
#include "vesk_core/show_data.h"
#include "vesk_core/song_log.h"
#include "vesk_midi/how_to_play.h"
#include "vesk_midi/time_code_converter.h"

// The flow control of the current song: where cuts, vamps, repeats, fermatas, caesuras and OSC
// cues lie, and the loop and jump state while playback runs through them. The concrete player
// derives from it, supplies its HowToPlay and the seek.
class ShowControl {
public:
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
    // The change log was replaced or edited: re-reads the current song's edits.
    virtual void NotifyNewChangeLog();
    virtual void ResetGuiUpdate();
    // Moves the flow to the tick; true when the target lies in a cut and the jump past it was
    // requested.
    virtual bool Seek(unsigned tick) = 0;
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
    using PairedEventMap = std::map<unsigned, std::list<const cmn::VeskEvent*>>;

    virtual void ResetControlVariables();
    virtual HowToPlay& GetHowToPlay() = 0;
    virtual void FinishLoadingSongLog_();
    virtual unsigned GetCaesuraTickIndexAlignedWithClock(unsigned tick);
    virtual void LoadStartAndEndTickIndices();

    void SetTickIndex(unsigned tick);
    unsigned GetPreJumpTickIndex();
    unsigned GetLastJumpTargetTickIndex();

    FindNextControlEventResult findNextControlEventResult_;

private:
    void SetDataOnGuiAndHowToPlay_(const std::string& song, const CL::SongLog& songLog);
    void BuildPairedEventMap_(const CL::SongLog& songLog);
    void BuildOscEventStructures_(const CL::SongLog& songLog);

    std::recursive_mutex stateLock_;
    ActiveSongNumber& activeSongNumber_;
    const vesk_midi::SongData* songData_ = nullptr;
    vesk_midi::ShowData& showData_;
    std::atomic<unsigned> caesuraTickIndex_{ 0 };
    CaesuraCounter caesuraCounter_;
    std::deque<CountdownCaesura> caesuraStack_;
    bool caesuraPending_ = false;
    bool caesuraPost_ = false;
    bool caesuraCountOnSeek_ = false;
    unsigned caesuraCountOnSeekTickIndex_ = 0;
    LoopEventList loopEvents_;
    PairedEventMap pairedEventMap_;
    std::vector<CL::Osc> oscEvents_;
    std::atomic<unsigned> tickIndex_{ 0 };
    unsigned lastSeekTickIndex_ = 0;
    std::atomic<unsigned> preJumpTickIndex_{ 0 };
    std::atomic<unsigned> lastJumpTargetTickIndex_{ 0 };
    std::shared_ptr<vesk::PlayerOscCallback> oscCallback_;
    std::atomic<bool> doOscProcessing_{ false };
    bool songIsAttacca_ = false;
    bool fermata_ = false;
    bool fermataCanceledCaesura_ = false;
    bool jump_ = false;
    bool jumpForVampRepeatOrCut_ = false;
    std::atomic<unsigned> startTickIndex_{ 0 };
    std::atomic<unsigned> endTickIndex_{ 0 };
    std::recursive_mutex seekLock_;
    TimeCodeConverter timeCodeConverter_;
};
