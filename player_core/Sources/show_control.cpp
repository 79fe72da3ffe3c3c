#include "show_control.h"

#include <algorithm>

#include "gui_update.h"
#include "initializing_osc_callback.h"
#include "vesk_core/active_change_log.h"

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
    ReportFlowAfresh();
    GetGuiUpdate().ResetAndSeekToTickIndex(std::max(GetStartTickIndex(), GetLastSeekTickIndex()));
}

void ShowControl::ReceivedSeekFromUser() {}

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

void ShowControl::SetDataOnGuiAndHowToPlay_(const std::string& song, const CL::SongLog& songLog)
{
    const unsigned ticksPerQuarter = songData_->GetTicksPerQuarter();
    const TL::Timeline& timeline = songData_->GetTimeline();
    GetGuiUpdate().SetData(songLog, timeline, ticksPerQuarter);
    GetHowToPlay().SetSongData(songLog, timeline, ticksPerQuarter);
    std::lock_guard converter(timeCodeLock_);
    timeCodeConverter_.UpdateToNewSong(song, ticksPerQuarter);
}

void ShowControl::BuildPairedEventMap_(const CL::SongLog& songLog)
{
    caesuraStack_.clear();
    caesuraCounter_ =
        CaesuraCounter(songLog, songData_->GetTimeline(), songData_->GetTicksPerQuarter(),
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
    const auto& log = songLog.GetOscs();
    auto cues = std::make_shared<std::vector<CL::Osc>>(log.begin(), log.end());
    std::stable_sort(cues->begin(), cues->end(),
                     [](const CL::Osc& a, const CL::Osc& b) { return a.abs_time() > b.abs_time(); });
    oscEvents_ = std::move(cues);
}
