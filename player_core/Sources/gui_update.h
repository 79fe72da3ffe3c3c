#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "future_status_flow_control_updates.h"
#include "vesk_midi/how_to_play.h"
#include "wake_signal.h"

namespace CL {
class SongLog;
}
namespace TL {
class Timeline;
}
class Player;

namespace gui {

// Keeps the window informed of the musical position: the "GuiUpdate" thread reads the player's
// current tick, moves its own HowToPlay there and reports what changed on the GUI channel, then
// the flow-control statuses due at that tick; the "update_generator" thread wakes it every
// interval while playback is not paused.
class GuiUpdate {
public:
    // Stores the current tick and returns true, or returns false when there is none.
    using PositionSource = std::function<bool(unsigned*)>;

    GuiUpdate(Player& player, PositionSource positionSource);
    virtual ~GuiUpdate();
    GuiUpdate(const GuiUpdate&) = delete;
    GuiUpdate& operator=(const GuiUpdate&) = delete;

    // Starts the display afresh at the tick, with a full refresh on the next pass.
    virtual void ResetAndSeekToTickIndex(unsigned tick);
    virtual void Reset();
    // Holds the displayed tick at the target until playback reports having reached it.
    virtual void Seek(unsigned tick);

    // Starts the pacing thread, paused; called once.
    void StartUpdateGenerator();
    void Pause();
    void Unpause();

    // Asks the reporting thread for one pass.
    void SendGuiUpdate();
    void SendGuiUpdateWithTickIndex(unsigned tick);
    void SendGuiUpdateWithoutCaesura(unsigned tick);
    void UpdateOnce();
    // Reads and clears the request made by UpdateOnce.
    bool UseCurrentPosition();
    // Sends every report now, on the calling thread.
    void UpdateAll();

    void SetData(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter);
    // SetData with a song made ahead: the one held so far is left in `song`.
    void SwapData(HowToPlay::Song& song);
    void SetInterval(double seconds);
    void AddFutureStatusFlowControl(const std::string& type, int count, unsigned tick);

    // The settled displayed tick.
    unsigned GetTickIndex();
    std::recursive_mutex& GetMutex();

    // Stops and joins both threads; also after PrepareForExit. A second call does nothing.
    void Quit();
    // Lets both threads end at their next wake-up, without waking or joining them.
    void PrepareForExit();

protected:
    // Moves to the position the player reports and returns it; without one, the settled tick.
    unsigned AdvanceToCurrentPosition();
    unsigned SetTickIndex_(unsigned tick);
    bool GetIsPaused();
    void Sleep();
    // One pass of the reporting loop: the current position, what changed there, then the
    // statuses due.
    void RunPass_();

private:
    void RunLoop();
    void UpdateGeneratorRunLoop();
    bool GetShouldRun();
    void SetShouldRun(bool shouldRun);

    void ReportChanges_(unsigned tick);
    // The current marker when it changed; otherwise, with sendNone, an empty one at the tick.
    void ReportMarker_(unsigned tick, bool sendNone);
    // Tempo scale and tempo with the "reportTargetTempo" notice; mutex_ is released around the
    // notice.
    void ReportTempo_(std::unique_lock<std::recursive_mutex>& lock, bool full);
    void SendTargetTempoNotice_(std::unique_lock<std::recursive_mutex>& lock);

    std::recursive_mutex mutex_;
    Player& player_;
    PositionSource positionSource_;
    HowToPlay howToPlay_;
    unsigned tickIndex_ = 0;
    unsigned preSeekTickIndex_ = 0;
    bool seekForward_ = false;
    bool seekPending_ = false;
    bool fullRefresh_ = false;
    bool useCurrentPosition_ = false;
    WakeSignal resumed_;
    WakeSignal updateRequested_;
    int intervalMs_ = 33;
    bool paused_ = true;
    bool shouldRun_ = true;
    bool generatorStarted_ = false;
    FutureStatusFlowControlUpdates futureUpdates_;
    std::thread dispatchThread_;
    std::thread generatorThread_;
};

} // namespace gui

// The process-wide GUI updater; std::logic_error when none is installed.
gui::GuiUpdate& GetGuiUpdate();
// Installs the updater (an empty pointer clears the place), then destroys the one it replaces.
void SetGuiUpdate(std::unique_ptr<gui::GuiUpdate>&& guiUpdate);
