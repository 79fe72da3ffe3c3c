/*
 * Turns the player's position into display reports. A request raises updateRequested_, the
 * dispatch thread wakes, fetches the tick, moves howToPlay_ to it, sends what changed and then the
 * flow-control statuses due. The generator thread makes such requests at the set pace and waits on
 * resumed_ while paused. Both threads and outside callers share the seek state and howToPlay_
 * under mutex_, which is recursive because locked methods call one another. Shutdown has to clear
 * shouldRun_ before waking the threads, since each loop tests it after its wait.
 */
#include "gui_update.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "gui_update_interval.h"
#include "kit/cout_buffer.h"
#include "kit/sleep.h"
#include "kit/thread_names.h"
#include "player.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/file_functions.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"

namespace gui {

namespace {

constexpr const char* kSourcePath = "player_core/Sources/gui_update";
constexpr int kDispatchThreadLogLine = 631;
constexpr int kGeneratorThreadLogLine = 638;

// Names the calling thread and runs the loop; an exception that escapes it ends the thread after
// it is written to the thread-exception log.
template <class Loop>
void RunNamedThread(const char* name, int logLine, Loop loop)
{
    kit::threadNames.SetNameOfCurrentThread(name);
    // An exception leaving a std::thread's function would call std::terminate and end the whole
    // process, so both handlers stop it here.
    try {
        loop();
    } catch (const std::exception& e) {
        vesk::VeskLogException(e.what(), kSourcePath, logLine);
    } catch (...) {
        vesk::VeskLogException("Unknown exception.", kSourcePath, logLine);
    }
}

void WriteLine(const char* text)
{
    kit::CoutBuffer() << text << kit::endl;
}

} // namespace

GuiUpdate::GuiUpdate(Player& player, PositionSource positionSource)
    : player_(player)
    , positionSource_(std::move(positionSource))
    , howToPlay_(player.GetUserControls())
{
    // Started in the constructor body, when the members the loop uses, such as the wake signals
    // and shouldRun_, have been constructed.
    dispatchThread_ =
        std::thread([this] { RunNamedThread("GuiUpdate", kDispatchThreadLogLine, [this] { RunLoop(); }); });
    WriteLine("GUI CREATED");
}

// Quit has to run before the members go: destroying a std::thread that is still joinable calls
// std::terminate.
GuiUpdate::~GuiUpdate()
{
    WriteLine("GUI DESTROYING...");
    Quit();
    WriteLine("GUI DESTROYED!");
}

// Unlike Seek, this leaves no seek pending, so the next reported position is taken whatever its
// tick. fullRefresh_ is set after Reset, which clears it.
void GuiUpdate::ResetAndSeekToTickIndex(unsigned tick)
{
    Reset();
    std::lock_guard lock(mutex_);
    tickIndex_ = tick;
    howToPlay_.SeekToTickIndex(tick);
    futureUpdates_.SendUntil(tick);
    futureUpdates_.ClearCaesura(0);
    fullRefresh_ = true;
}

// Clears the position and the request flags only; the song in howToPlay_, the pause state and the
// queued statuses stay as they are.
void GuiUpdate::Reset()
{
    std::lock_guard lock(mutex_);
    tickIndex_ = 0;
    preSeekTickIndex_ = 0;
    seekForward_ = false;
    seekPending_ = false;
    fullRefresh_ = false;
    useCurrentPosition_ = false;
}

void GuiUpdate::Seek(unsigned tick)
{
    std::lock_guard lock(mutex_);
    seekPending_ = true;
    fullRefresh_ = true;
    // A seek to the tick already shown waits for playback at or after it; taken as a backward
    // seek, every later position would be refused.
    seekForward_ = tick >= tickIndex_;
    // The direction and the old tick must be taken before tickIndex_ is overwritten, because
    // SetTickIndex_ judges later reports by them.
    preSeekTickIndex_ = tickIndex_;
    tickIndex_ = tick;
    howToPlay_.SeekToTickIndex(tick);
    // Statuses queued for the course of playback before the jump no longer apply.
    futureUpdates_.ClearFutureUpdates();
}

void GuiUpdate::StartUpdateGenerator()
{
    std::lock_guard lock(mutex_);
    // Assigning to a thread that is still joinable would call std::terminate, so a repeated call
    // has to return here.
    if (generatorStarted_)
        return;
    generatorThread_ = std::thread([this] {
        RunNamedThread("update_generator", kGeneratorThreadLogLine, [this] { UpdateGeneratorRunLoop(); });
    });
    generatorStarted_ = true;
}

void GuiUpdate::Pause()
{
    std::lock_guard lock(mutex_);
    paused_ = true;
    // Takes back a resume the generator has not yet waited for, so that its next wait does not end
    // at once despite the pause.
    resumed_.Withdraw();
}

void GuiUpdate::Unpause()
{
    std::lock_guard lock(mutex_);
    if (!paused_)
        return;
    paused_ = false;
    resumed_.Raise();
}

void GuiUpdate::SendGuiUpdate()
{
    updateRequested_.Raise();
}

void GuiUpdate::SendGuiUpdateWithTickIndex(unsigned)
{
    SendGuiUpdate();
}

// The caesura is cleared before the pass is requested, so the statuses that pass sends are chosen
// after the clearing.
void GuiUpdate::SendGuiUpdateWithoutCaesura(unsigned tick)
{
    futureUpdates_.ClearCaesura(tick);
    SendGuiUpdateWithTickIndex(tick);
}

// The flag is set, and the lock released, before the request, so the pass it triggers already
// finds the flag set.
void GuiUpdate::UpdateOnce()
{
    {
        std::lock_guard lock(mutex_);
        useCurrentPosition_ = true;
    }
    SendGuiUpdate();
}

bool GuiUpdate::UseCurrentPosition()
{
    std::lock_guard lock(mutex_);
    return std::exchange(useCurrentPosition_, false);
}

// Sends each report whether or not it changed, with an empty marker if there is no new one.
// fullRefresh_ is left alone, so a full refresh still pending is carried out by the next pass of
// the dispatch thread.
void GuiUpdate::UpdateAll()
{
    const unsigned tick = AdvanceToCurrentPosition();
    {
        std::lock_guard lock(mutex_);
        notify::guiDispatcher.SendPlayhead(static_cast<int>(tick));
        howToPlay_.SetMarkerUpdated(false);
        ReportMarker_(tick, true);
        notify::guiDispatcher.SendSongTitle(howToPlay_.GetSongTitle());
        notify::guiDispatcher.SendBarBeat(howToPlay_.GetBarString());
        notify::guiDispatcher.SendMeter(howToPlay_.GetMeterString());
        notify::guiDispatcher.SendStatusClickResolution(howToPlay_.GetNotated32PerClick());
        notify::guiDispatcher.SendKey(howToPlay_.GetKeyString());
        notify::guiDispatcher.SendTransposition(howToPlay_.GetTranspositionValue());
        notify::guiDispatcher.SendTempo(howToPlay_.GetTempoString());
        notify::guiDispatcher.SendTempoScale(howToPlay_.GetTempoScaleString());
        notify::guiDispatcher.SendStatusTargetTempo(howToPlay_.GetTempoInteger());
        notify::guiDispatcher.SendPageNum(howToPlay_.GetPageNumberValue());
    }
    futureUpdates_.SendUntil(tick);
}

void GuiUpdate::SetData(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter)
{
    std::lock_guard lock(mutex_);
    howToPlay_.SetSongData(songLog, timeline, ticksPerQuarter);
}

void GuiUpdate::SwapData(HowToPlay::Song& song)
{
    std::lock_guard lock(mutex_);
    howToPlay_.SwapSong(song);
}

// A sleep already under way keeps its old length; the generator picks up the new pace at its next
// Sleep.
void GuiUpdate::SetInterval(double seconds)
{
    std::lock_guard lock(mutex_);
    intervalMs_ = IntervalMsFromSeconds(seconds);
}

void GuiUpdate::AddFutureStatusFlowControl(const std::string& type, int count, unsigned tick)
{
    futureUpdates_.AddFutureStatusFlowControl(type, count, tick);
}

unsigned GuiUpdate::GetTickIndex()
{
    std::lock_guard lock(mutex_);
    return tickIndex_;
}

// A holder may call the methods here, as the mutex is recursive, but must not call Quit: the
// threads being joined need this mutex to finish.
std::recursive_mutex& GuiUpdate::GetMutex()
{
    return mutex_;
}

// Must not be called from either of the two threads, as a thread cannot join itself. The signals
// are stopped outside the test because PrepareForExit may already have cleared shouldRun_ without
// waking anything.
void GuiUpdate::Quit()
{
    if (GetShouldRun()) {
        SetShouldRun(false);
        Unpause();
    }
    updateRequested_.Stop();
    resumed_.Stop();
    if (dispatchThread_.joinable())
        dispatchThread_.join();
    if (generatorThread_.joinable())
        generatorThread_.join();
}

void GuiUpdate::PrepareForExit()
{
    SetShouldRun(false);
}

unsigned GuiUpdate::AdvanceToCurrentPosition()
{
    unsigned reported = 0;
    // The source is asked before mutex_ is taken here, so the player's code does not run under
    // this method's lock.
    const bool hasPosition = positionSource_(&reported);
    std::lock_guard lock(mutex_);
    if (!hasPosition)
        return tickIndex_;
    // A pending seek holds back tickIndex_ only; howToPlay_ and the returned tick follow the
    // reported position.
    SetTickIndex_(reported);
    howToPlay_.AdvanceToTickIndex(reported);
    return reported;
}

// Accepts a report unless a seek is pending and playback has not passed it. After a seek from 480
// to 1920, a report of 490 is refused and tickIndex_ stays 1920 until one of 1920 or more arrives.
// After a seek from 1920 back to 480, a report of 1930 is refused and 485 is accepted, being no
// later than 1920. The first accepted report ends the seek.
unsigned GuiUpdate::SetTickIndex_(unsigned tick)
{
    std::lock_guard lock(mutex_);
    const bool passedSeek = seekForward_ ? tick >= tickIndex_ : tick <= preSeekTickIndex_;
    if (!seekPending_ || passedSeek) {
        seekPending_ = false;
        tickIndex_ = tick;
    }
    return tickIndex_;
}

bool GuiUpdate::GetIsPaused()
{
    std::lock_guard lock(mutex_);
    return paused_;
}

void GuiUpdate::Sleep()
{
    // The interval is copied so that the sleep runs without the lock; otherwise other callers
    // would be blocked for its whole length.
    int intervalMs = 0;
    {
        std::lock_guard lock(mutex_);
        intervalMs = intervalMs_;
    }
    kit::Sleep(static_cast<unsigned>(intervalMs));
}

void GuiUpdate::RunPass_()
{
    const unsigned tick = AdvanceToCurrentPosition();
    ReportChanges_(tick);
    futureUpdates_.SendUntil(tick);
}

void GuiUpdate::RunLoop()
{
    while (GetShouldRun()) {
        updateRequested_.Wait();
        if (!GetShouldRun())
            return;
        RunPass_();
    }
}

void GuiUpdate::UpdateGeneratorRunLoop()
{
    while (GetShouldRun()) {
        // The wait also ends on shutdown, hence the second test of shouldRun_ before a request is
        // sent.
        if (GetIsPaused())
            resumed_.Wait();
        if (!GetShouldRun())
            return;
        SendGuiUpdate();
        Sleep();
    }
}

bool GuiUpdate::GetShouldRun()
{
    std::lock_guard lock(mutex_);
    return shouldRun_;
}

void GuiUpdate::SetShouldRun(bool shouldRun)
{
    std::lock_guard lock(mutex_);
    shouldRun_ = shouldRun;
}

// Must be entered without this thread already holding mutex_: ReportTempo_ releases one level of
// the lock, which frees a recursive mutex only when it is held once.
void GuiUpdate::ReportChanges_(unsigned tick)
{
    std::unique_lock lock(mutex_);
    notify::guiDispatcher.SendPlayhead(static_cast<int>(tick));
    if (howToPlay_.GetSendMarkerAndSongTitle()) {
        ReportMarker_(tick, true);
        notify::guiDispatcher.SendSongTitle(howToPlay_.GetSongTitle());
    }
    if (howToPlay_.UpdateBar())
        notify::guiDispatcher.SendBarBeat(howToPlay_.GetBarString());

    // Both updates run before either result is tested, so a meter change does not keep the click
    // from being brought up to date.
    const bool meterChanged = howToPlay_.UpdateMeter();
    const bool clickChanged = howToPlay_.UpdateClick();
    if (meterChanged)
        notify::guiDispatcher.SendMeter(howToPlay_.GetMeterString());
    if (meterChanged || clickChanged)
        notify::guiDispatcher.SendStatusClickResolution(howToPlay_.GetNotated32PerClick());

    // Read and cleared before ReportTempo_ lets go of the lock, so a Seek arriving during the
    // notice sets it again for the next pass and is not lost.
    const bool full = std::exchange(fullRefresh_, false);
    // A new transposition resends the key text as well, without asking UpdateKey.
    if (howToPlay_.UpdateTransposition()) {
        notify::guiDispatcher.SendTransposition(howToPlay_.GetTranspositionValue());
        notify::guiDispatcher.SendKey(howToPlay_.GetKeyString());
    } else {
        if (howToPlay_.UpdateKey())
            notify::guiDispatcher.SendKey(howToPlay_.GetKeyString());
        if (full)
            notify::guiDispatcher.SendTransposition(howToPlay_.GetTranspositionValue());
    }

    ReportTempo_(lock, full);

    ReportMarker_(tick, full);
    if (howToPlay_.UpdatePageNumber())
        notify::guiDispatcher.SendPageNum(howToPlay_.GetPageNumberValue());
}

// A change of scale sends the tempo text too and skips UpdateTempo; a change of tempo alone sends
// the scale only on a full refresh.
void GuiUpdate::ReportTempo_(std::unique_lock<std::recursive_mutex>& lock, bool full)
{
    if (howToPlay_.UpdateTempoScale()) {
        notify::guiDispatcher.SendTempoScale(howToPlay_.GetTempoScaleString());
        notify::guiDispatcher.SendTempo(howToPlay_.GetTempoString());
        SendTargetTempoNotice_(lock);
    } else if (howToPlay_.UpdateTempo()) {
        notify::guiDispatcher.SendTempo(howToPlay_.GetTempoString());
        SendTargetTempoNotice_(lock);
        if (full)
            notify::guiDispatcher.SendTempoScale(howToPlay_.GetTempoScaleString());
    } else if (full) {
        notify::guiDispatcher.SendTempoScale(howToPlay_.GetTempoScaleString());
    }
}

void GuiUpdate::SendTargetTempoNotice_(std::unique_lock<std::recursive_mutex>& lock)
{
    // Copied while locked, since callbacks run unlocked and may call back into this object from
    // any thread. Once the lock is retaken, howToPlay_ may already stand at another position or
    // hold another song.
    double targetTempo = howToPlay_.GetTempoDouble();
    lock.unlock();
    notify::callbackDispatcher.Notify(notify::names::reportTargetTempo, &targetTempo);
    lock.lock();
}

void GuiUpdate::ReportMarker_(unsigned tick, bool sendNone)
{
    if (howToPlay_.UpdateMarker())
        notify::guiDispatcher.SendMarker(howToPlay_.GetMarkerTickIndex(), howToPlay_.GetMarkerString());
    else if (sendNone)
        notify::guiDispatcher.SendMarker(tick, "");
}

} // namespace gui

namespace {

std::mutex installedMutex;
std::unique_ptr<gui::GuiUpdate> installed;

} // namespace

// The lock covers only the lookup; the returned reference is good until SetGuiUpdate replaces the
// updater.
gui::GuiUpdate& GetGuiUpdate()
{
    std::lock_guard lock(installedMutex);
    if (!installed)
        throw std::logic_error("No GUI updater is installed.");
    return *installed;
}

void SetGuiUpdate(std::unique_ptr<gui::GuiUpdate>&& guiUpdate)
{
    // Declared outside the locked scope so that the old updater is destroyed after the lock is
    // released. Its destructor joins threads, and one of them calling GetGuiUpdate would otherwise
    // wait for this lock forever.
    std::unique_ptr<gui::GuiUpdate> previous;
    {
        std::lock_guard lock(installedMutex);
        previous = std::exchange(installed, std::move(guiUpdate));
    }
}
