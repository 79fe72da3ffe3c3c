/*
 * Builds what the flow control needs for one song and swaps it into place, and answers resets and
 * attacca queries around that. MakeSongMaterial_ derives a self-contained bundle from the show
 * data and the song log, and SwapInMaterial_ exchanges it with the loaded one. A song arrives
 * either in two steps, PrepareSong and then LoadPreparedSong, or through LoadSong, which sets
 * songData_ and the tick bounds before FinishLoadingSongLog_ builds and swaps under the locks. A
 * change-log notification repeats just that last step, so songData_ must already be set by then.
 */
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
    // Clearing comes first because it zeroes the last seek tick and the jump flags; after the seek
    // it would wipe what the seek recorded. ResetGuiUpdate comes last because it reads the last
    // seek tick.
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
        // The scope ends before FinishLoadingSongLog_ so that its std::lock starts with none of
        // these held. Keeping one while waiting for the others would lose the deadlock avoidance.
        StateLock state(stateLock_, std::defer_lock);
        ActiveSongNumber::Reader song(activeSongNumber_);
        std::lock(state, song);
        songData_ = &showData_.GetSongData(song.Get());
        LoadStartAndEndTickIndices();
    }
    FinishLoadingSongLog_();
}

std::unique_ptr<ShowControl::SongMaterial> ShowControl::PrepareSong(const std::string& song)
{
    const vesk_midi::SongData& songData = showData_.GetSongData(song);
    // The log stays locked until the material is complete, because the song log is read through a
    // reference during the whole build.
    ActiveChangeLogShared log;
    return std::make_unique<SongMaterial>(MakeSongMaterial_(song, songData, log.Get().GetSongLog(song)));
}

void ShowControl::LoadPreparedSong(SongMaterial& material)
{
    StateLock state(stateLock_, std::defer_lock);
    StateLock gui(GetGuiUpdate().GetMutex(), std::defer_lock);
    std::lock(state, gui);
    // The swap must precede the tick bounds, which are read from the new songData_. The change log
    // needs no lock here, since this path touches the finished material and not the log.
    SwapInMaterial_(material);
    LoadStartAndEndTickIndices();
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
    // The later of the two ticks wins. With a start at 480, a last seek of 0 after a reset gives
    // 480, while a last seek of 1920 gives 1920.
    GetGuiUpdate().ResetAndSeekToTickIndex(std::max(GetStartTickIndex(), GetLastSeekTickIndex()));
}

void ShowControl::ReceivedSeekFromUser() {}

bool ShowControl::SongIsAttacca(const std::string& song)
{
    ActiveChangeLogShared log;
    // The stored value has more than two states: 1 answers true here, 2 makes SongIsNotSkip false,
    // and any other value is neither attacca nor skip.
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
        // The exclusive log lock is dropped before stateLock_ is taken, so this path never holds
        // one while waiting for the other. FinishLoadingSongLog_ needs both and takes them
        // together.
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

    // Deferred because changeLog already holds the shared lock; this object just gives access to
    // the log.
    const ActiveChangeLogShared log(std::defer_lock);
    const CL::SongLog& songLog = log.Get().GetSongLog(song.Get());
    // Declared after the locks and so destroyed before them: the previous song's data, left here
    // by the swap, is released while they are still held.
    SongMaterial material = MakeSongMaterial_(song.Get(), *songData_, songLog);
    SwapInMaterial_(material);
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

ShowControl::SongMaterial ShowControl::MakeSongMaterial_(const std::string& song,
                                                         const vesk_midi::SongData& songData,
                                                         const CL::SongLog& songLog)
{
    const unsigned ticksPerQuarter = songData.GetTicksPerQuarter();
    const TL::Timeline& timeline = songData.GetTimeline();
    SongMaterial material;
    material.songData = &songData;
    // The flow control and the GUI updater each swap in a song of their own, so the same inputs
    // are built twice rather than shared.
    material.flowSong = HowToPlay::MakeSong(songLog, timeline, ticksPerQuarter);
    material.displaySong = HowToPlay::MakeSong(songLog, timeline, ticksPerQuarter);
    material.timeCode = timeCodeConverter_.MakeSong(song, ticksPerQuarter);
    // Reads material.songData, so it must follow the assignment above.
    BuildPairedEventMap_(material, songLog);
    material.attacca = songLog.GetAttacca() == 1;
    BuildOscEventStructures_(material, songLog);
    return material;
}

void ShowControl::SwapInMaterial_(SongMaterial& material)
{
    std::swap(songData_, material.songData);
    GetGuiUpdate().SwapData(material.displaySong);
    GetHowToPlay().SwapSong(material.flowSong);
    {
        // Nested inside the locks the caller holds. Code holding timeCodeLock_ must therefore not
        // go on to take stateLock_.
        std::lock_guard converter(timeCodeLock_);
        timeCodeConverter_.SwapSong(material.timeCode);
    }
    // The queue holds copies of the outgoing song's caesuras, which would otherwise stop playback
    // at ticks that mean nothing in the new material.
    caesuraStack_.clear();
    // The event map stores addresses of caesuras inside the counter, so the two must change hands
    // together under the same lock.
    std::swap(caesuraCounter_, material.caesuras);
    pairedEventMap_.swap(material.pairedEvents);
    oscEvents_.swap(material.oscEvents);
    std::swap(songIsAttacca_, material.attacca);
    jump_ = false;
    jumpForVampRepeatOrCut_ = false;
    loopEvents_.Clear();
}

void ShowControl::BuildPairedEventMap_(SongMaterial& material, const CL::SongLog& songLog)
{
    const vesk_midi::SongData& songData = *material.songData;
    material.caesuras =
        CaesuraCounter(songLog, songData.GetTimeline(), songData.GetTicksPerQuarter(),
                       [this](unsigned tick) { return GetCaesuraTickIndexAlignedWithClock(tick); });
    PairedEventMap& map = material.pairedEvents;
    // Filed under the first countdown tick, not the caesura's own. A caesura at 1920 whose
    // countdown starts at 960 is met and queued at 960, then stops the advance at 1920.
    for (const CountdownCaesura& caesura : material.caesuras.GetCountdownCaesuras())
        map[caesura.GetFirstCountdownTickIndex()].push_back(&caesura);

    // Stores addresses of the log's own events, not copies, so the map has to be rebuilt when the
    // log's lists change.
    auto file = [&map](const auto& events) {
        for (const auto& event : events)
            map[event.abs_time()].push_back(&event);
    };
    file(songLog.GetVamps());
    file(songLog.GetRepeats());
    file(songLog.GetCuts());
    file(songLog.GetFermatas());

    // Sections sharing a start tick are ordered by where they end, so 480 to 960 precedes 480 to
    // 1920. The sort is stable: equal ends keep the filing order above.
    for (auto& [tick, events] : map)
        events.sort([](const cmn::VeskEvent* a, const cmn::VeskEvent* b) { return a->end() < b->end(); });
}

void ShowControl::BuildOscEventStructures_(SongMaterial& material, const CL::SongLog& songLog)
{
    const auto& log = songLog.GetOscs();
    auto cues = std::make_shared<std::vector<CL::Osc>>(log.begin(), log.end());
    // Cues are copied, so they don't depend on the log afterwards. Descending order with a stable
    // sort keeps cues on one tick in log order: 480, 960a, 960b becomes 960a, 960b, 480.
    std::stable_sort(cues->begin(), cues->end(),
                     [](const CL::Osc& a, const CL::Osc& b) { return a.abs_time() > b.abs_time(); });
    material.oscEvents = std::move(cues);
}
