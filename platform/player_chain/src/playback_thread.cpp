// The long-lived "MidiPlayback" thread: waits while nothing plays, runs stretches while it does.
#include <exception>
#include <limits>

#include "kit/thread_names.h"
#include "midi_player_engine.h"
#include "vesk_core/file_functions.h"

namespace {
constexpr const char* kSourcePath = "platform/player_chain/src/playback_thread";
}

void MidiPlayer::Engine::StartThread()
{
    thread_ = std::thread([this] { ThreadMain(); });
}

void MidiPlayer::Engine::JoinThread()
{
    {
        // Setting the flag under the mutex prevents a lost wake-up between the thread's check of
        // the flag and its wait.
        std::lock_guard<std::mutex> lock(mutex_);
        shutdown_ = true;
        wake_.notify_all();
    }
    // A thread cannot join itself, so a call from the playback thread only requests the shutdown.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void MidiPlayer::Engine::ThreadMain()
{
    kit::threadNames.SetNameOfCurrentThread("MidiPlayback");
    try {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!shutdown_) {
            if (!rendering_) {
                // The predicate guards against spurious wake-ups; `continue` then rechecks
                // shutdown_ before any step runs.
                wake_.wait(lock, [this] { return rendering_ || shutdown_; });
                continue;
            }
            // Step runs without this lock, so other threads can change the flags meanwhile; a
            // shutdown takes effect once Step returns.
            lock.unlock();
            Step(std::numeric_limits<uint32_t>::max(), std::nullopt);
            lock.lock();
        }
    } catch (const std::exception& e) {
        // An exception leaving a thread function would end the process; here it is logged and only
        // this thread ends.
        vesk::VeskLogException(e.what(), kSourcePath, __LINE__);
    } catch (...) {
        vesk::VeskLogException("Unknown exception.", kSourcePath, __LINE__);
    }
}
