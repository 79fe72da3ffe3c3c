// The long-lived "MidiPlayback" thread: waits while nothing plays, runs stretches while it does.
#include <exception>
#include <limits>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "kit/thread_names.h"
#include "midi_player_engine.h"
#include "real_time_priority.h"
#include "vesk_core/file_functions.h"

namespace {
constexpr const char* kSourcePath = "player_chain/src/playback_thread";
}

void MidiPlayer::Engine::StartThread()
{
    thread_ = std::thread([this] { ThreadMain(); });
}

void MidiPlayer::Engine::JoinThread()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shutdown_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

namespace {

constexpr int kPlaybackPriority = 10;

// Messages leave on time also on a loaded machine: the thread wakes at the deadline itself (not
// up to the default 50 us timer slack after it) and, where the system allows it, runs before
// ordinary threads. The thread sleeps between deadlines, so the priority never starves others.
void TuneForTimelyWakeUps(bool realTime)
{
#if defined(__linux__)
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    if (realTime)
        ProcessRealTimePriority().RequestForThisThread(kPlaybackPriority);
#endif
}

} // namespace

namespace {

// Writes the exception being handled to the thread-exception log; call only inside a catch block.
void LogCurrentException(int line) noexcept
{
    try {
        throw;
    } catch (const std::exception& e) {
        vesk::VeskLogException(e.what(), kSourcePath, line);
    } catch (...) {
        vesk::VeskLogException("Unknown exception.", kSourcePath, line);
    }
}

} // namespace

void MidiPlayer::Engine::ThreadMain()
{
    kit::threadNames.SetNameOfCurrentThread("MidiPlayback");
    TuneForTimelyWakeUps(realTimePriority_);
    try {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // What a transport call queued goes out, also before the thread ends.
            try {
                FlushLocked(lock);
            } catch (...) {
                LogCurrentException(__LINE__);
            }
            if (shutdown_)
                break;
            if (!rendering_) {
                wake_.wait(lock, [this] { return rendering_ || shutdown_ || !outbox_.empty(); });
                continue;
            }
            lock.unlock();
            StepOrStop();
            lock.lock();
        }
    } catch (...) {
        LogCurrentException(__LINE__);
    }
}

void MidiPlayer::Engine::StepOrStop()
{
    try {
        Step(std::numeric_limits<uint32_t>::max(), std::nullopt);
    } catch (...) {
        LogCurrentException(__LINE__);
        try {
            StopAfterFailure();
        } catch (...) {
            LogCurrentException(__LINE__);
        }
    }
}
