#include "show_control.h"

#include <algorithm>
#include <stdexcept>

#include "gui_update.h"
#include "initializing_osc_callback.h"
#include "vesk_core/active_change_log.h"

namespace {
using StateLock = std::unique_lock<std::recursive_mutex>;

// Below this distance behind the displayed tick, stepping back passes one more bar.
constexpr unsigned kPreviousMeasureMinimumTicks = 960;
} // namespace

ShowControl::ShowControl(ActiveSongNumber& activeSongNumber, vesk_midi::ShowData& showData)
    : activeSongNumber_(activeSongNumber)
    , showData_(showData)
    , oscCallback_(std::make_shared<InitializingOscCallback>())
    , timeCodeConverter_(showData)
{
}

ShowControl::~ShowControl() = default;

bool ShowControl::FullReset()
{
    ResetControlVariables();
    const bool jumped = Seek(GetStartTickIndex());
    ResetGuiUpdate();
    return jumped;
}

bool ShowControl::GetConductorMode()
{
    return false;
}

unsigned ShowControl::GetEndTickIndex()
{
    return endTickIndex_;
}

unsigned ShowControl::GetStartTickIndex()
{
    return startTickIndex_;
}

void ShowControl::LoadSong()
{
    {
        StateLock state(stateLock_, std::defer_lock);
        ActiveSongNumber::Reader song(activeSongNumber_);
        std::lock(state, song);
        songData_ = &showData_.GetSongData(song.Get());
        LoadStartAndEndTickIndices();
    }
    FinishLoadingSongLog_();
}

void ShowControl::NotifyNewChangeLog()
{
    FinishLoadingSongLog_();
}

void ShowControl::LoadNewChangeLog()
{
    FinishLoadingSongLog_();
}

void ShowControl::ResetGuiUpdate()
{
    GetGuiUpdate().ResetAndSeekToTickIndex(std::max(GetStartTickIndex(), GetLastSeekTickIndex()));
}

double ShowControl::VolumeAtTick(const std::string& song, unsigned tick)
{
    ActiveChangeLogShared log;
    if (!doOscProcessing_)
        return 1.0;
    return log.Get().VolumeAtTick(song, tick);
}

double ShowControl::VolumeAtTick(unsigned tick)
{
    std::string song;
    {
        StateLock state(stateLock_);
        if (songData_ == nullptr)
            throw std::logic_error("No song loaded");
        song = songData_->GetSongNumber();
    }
    return VolumeAtTick(song, tick);
}

void ShowControl::ReceivedSeekFromUser()
{
}

void ShowControl::ResetCaesuraState(unsigned tick)
{
    StateLock state(stateLock_);
    caesuraPending_ = false;
    caesuraPost_ = false;
    caesuraStack_.clear();
    fermataCanceledCaesura_ = false;
    if (tick != caesuraCountOnSeekTickIndex_)
        caesuraCountOnSeek_ = false;
}

bool ShowControl::SongIsAttacca(const std::string& song)
{
    ActiveChangeLogShared log;
    return log.Get().GetSongLog(song).GetAttacca() == 1;
}

bool ShowControl::SongIsNotSkip(const std::string& song)
{
    ActiveChangeLogShared log;
    return log.Get().GetSongLog(song).GetAttacca() != 2;
}

void ShowControl::SetAttaccaState(const std::string& song, unsigned char value)
{
    {
        ActiveChangeLogExclusive log;
        log.Get().GetSongLog(song).SetAttacca(value);
    }
    if (value == 1 && song == activeSongNumber_.Get()) {
        StateLock state(stateLock_);
        songIsAttacca_ = true;
    }
}

bool ShowControl::HasPendingCaesura()
{
    StateLock state(stateLock_);
    return caesuraPending_ && !caesuraPost_;
}

bool ShowControl::GetFermataCanceledCaesura()
{
    StateLock state(stateLock_);
    return fermataCanceledCaesura_;
}

void ShowControl::ClearFermataCanceledCaesura()
{
    StateLock state(stateLock_);
    fermataCanceledCaesura_ = false;
}

bool ShowControl::GetJump()
{
    StateLock state(stateLock_);
    return jump_;
}

bool ShowControl::GetJumpForVampRepeatOrCut()
{
    StateLock state(stateLock_);
    return jumpForVampRepeatOrCut_;
}

void ShowControl::ClearJump()
{
    StateLock state(stateLock_);
    jump_ = false;
    jumpForVampRepeatOrCut_ = false;
}

void ShowControl::DoOscProcessing(bool on)
{
    doOscProcessing_ = on;
}

unsigned ShowControl::GetTickIndex()
{
    StateLock state(stateLock_);
    return tickIndex_;
}

unsigned ShowControl::GetMinStartTickIndex()
{
    StateLock state(stateLock_);
    return GetHowToPlay().RoundDownToNearestClock(GetStartTickIndex());
}

unsigned ShowControl::GetNextMeasureTickIndex()
{
    const unsigned shown = GetGuiUpdate().GetTickIndex();
    StateLock state(stateLock_);
    return GetHowToPlay().GetNextMeasureTickIndex(shown);
}

unsigned ShowControl::GetPreviousMeasureTickIndex()
{
    const unsigned shown = GetGuiUpdate().GetTickIndex();
    StateLock state(stateLock_);
    unsigned previous = GetHowToPlay().GetPreviousMeasureTickIndex(shown);
    if (previous > 0 && shown - previous < kPreviousMeasureMinimumTicks)
        previous = GetHowToPlay().GetPreviousMeasureTickIndex(previous - 1);
    return previous;
}

std::recursive_mutex& ShowControl::GetSeekLock()
{
    return seekLock_;
}

unsigned ShowControl::GetCaesuraTickIndex()
{
    return caesuraTickIndex_;
}

unsigned ShowControl::GetLastSeekTickIndex()
{
    StateLock state(stateLock_);
    return lastSeekTickIndex_;
}

void ShowControl::ResetControlVariables()
{
    StateLock state(stateLock_);
    caesuraTickIndex_ = 0;
    caesuraStack_.clear();
    caesuraPost_ = false;
    caesuraCountOnSeek_ = false;
    caesuraCountOnSeekTickIndex_ = 0;
    tickIndex_ = GetStartTickIndex();
    lastSeekTickIndex_ = 0;
    preJumpTickIndex_ = 0;
    lastJumpTargetTickIndex_ = 0;
    fermata_ = false;
    fermataCanceledCaesura_ = false;
    jump_ = false;
    jumpForVampRepeatOrCut_ = false;
    loopEvents_.Clear();
}

void ShowControl::FinishLoadingSongLog_()
{
    StateLock state(stateLock_, std::defer_lock);
    auto changeLog = GetActiveChangeLogSharedLock();
    ActiveSongNumber::Reader song(activeSongNumber_);
    StateLock gui(GetGuiUpdate().GetMutex(), std::defer_lock);
    std::lock(state, changeLog, song, gui);

    const ActiveChangeLogShared log(std::defer_lock);
    const CL::SongLog& songLog = log.Get().GetSongLog(song.Get());
    SetDataOnGuiAndHowToPlay_(song.Get(), songLog);
    jump_ = false;
    jumpForVampRepeatOrCut_ = false;
    loopEvents_.Clear();
    pairedEventMap_.clear();
    BuildPairedEventMap_(songLog);
    songIsAttacca_ = songLog.GetAttacca() == 1;
    BuildOscEventStructures_(songLog);
}

unsigned ShowControl::GetCaesuraTickIndexAlignedWithClock(unsigned tick)
{
    return tick;
}

void ShowControl::LoadStartAndEndTickIndices()
{
    const TL::Timeline& timeline = songData_->GetTimeline();
    startTickIndex_ = timeline.start_tick;
    endTickIndex_ = timeline.length;
}

void ShowControl::SetTickIndex(unsigned tick)
{
    tickIndex_ = tick;
}

unsigned ShowControl::GetPreJumpTickIndex()
{
    return preJumpTickIndex_;
}

unsigned ShowControl::GetLastJumpTargetTickIndex()
{
    return lastJumpTargetTickIndex_;
}

void ShowControl::SetDataOnGuiAndHowToPlay_(const std::string& song, const CL::SongLog& songLog)
{
    const unsigned ticksPerQuarter = songData_->GetTicksPerQuarter();
    const TL::Timeline& timeline = songData_->GetTimeline();
    GetGuiUpdate().SetData(songLog, timeline, ticksPerQuarter);
    GetHowToPlay().SetSongData(songLog, timeline, ticksPerQuarter);
    timeCodeConverter_.UpdateToNewSong(song, ticksPerQuarter);
}

void ShowControl::BuildPairedEventMap_(const CL::SongLog& songLog)
{
    caesuraStack_.clear();
    caesuraCounter_ = CaesuraCounter(songLog, songData_->GetTimeline(), songData_->GetTicksPerQuarter(),
                                     [this](unsigned tick) { return GetCaesuraTickIndexAlignedWithClock(tick); });
    for (const CountdownCaesura& caesura : caesuraCounter_.GetCountdownCaesuras())
        pairedEventMap_[caesura.GetFirstCountdownTickIndex()].push_back(&caesura);

    auto file = [this](const auto& events) {
        for (const auto& event : events)
            pairedEventMap_[event.abs_time()].push_back(&event);
    };
    file(songLog.GetVamps());
    file(songLog.GetRepeats());
    file(songLog.GetCuts());
    file(songLog.GetFermatas());

    for (auto& [tick, events] : pairedEventMap_)
        events.sort([](const cmn::VeskEvent* a, const cmn::VeskEvent* b) { return a->end() < b->end(); });
}

void ShowControl::BuildOscEventStructures_(const CL::SongLog& songLog)
{
    const auto& cues = songLog.GetOscs();
    oscEvents_.assign(cues.begin(), cues.end());
    std::stable_sort(oscEvents_.begin(), oscEvents_.end(),
                     [](const CL::Osc& a, const CL::Osc& b) { return a.abs_time() > b.abs_time(); });
}
