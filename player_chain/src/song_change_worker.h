#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "prepared_song.h"

// The work of a change of song that the playback thread leaves to a thread of its own
// ("SongChange"): it keeps ready what follows the current song at its end (for an attacca song,
// the next song built in full), releases the songs the playback thread replaced, and sends the
// notice of a song that stopped at its end (whose receivers load the next song).
//
// The playback thread's side (Take, PutBack, Retire, AnnounceSongEnd) and Invalidate take no lock
// and never allocate or free; the worker waits on an atomic counter that each of them raises.
class SongChangeWorker {
public:
    // What follows the current song at its end, made for one state of the show: the next song,
    // or none when the song stops there.
    struct Plan {
        uint64_t generation = 0;
        std::unique_ptr<PreparedSong> next;
        Plan* nextRetired = nullptr;
    };
    // Builds what follows the current song; null when it stops at its end. Runs on the worker.
    using Planner = std::function<std::unique_ptr<PreparedSong>()>;
    using Notice = std::function<void()>;

    SongChangeWorker(Planner planner, Notice songEnded);
    ~SongChangeWorker();
    SongChangeWorker(const SongChangeWorker&) = delete;
    SongChangeWorker& operator=(const SongChangeWorker&) = delete;

    void Start();
    // Lets the worker finish what it does and joins it (unless called on the worker itself).
    void Stop();

    // What follows the current song may have changed (a song change, an edit, an attacca or skip
    // change): the plan ready now is not taken any more, and a new one is made. Any thread.
    void Invalidate();
    // The plan made for the show as it is now, or null when none is ready. An unused plan goes back
    // with PutBack; one whose song was put in place (holding the replaced song now) with Retire.
    std::unique_ptr<Plan> Take();
    void PutBack(std::unique_ptr<Plan> plan);
    void Retire(std::unique_ptr<Plan> plan);
    // The current song stopped at its end: the worker sends the notice.
    void AnnounceSongEnd();
    // Returns once a plan has been made for the show as it is now, or the worker stopped.
    void WaitUntilPlanned() const;

private:
    void Wake_();
    void Run_();
    void ReleaseRetired_();
    void MakePlan_(uint64_t generation);

    const Planner planner_;
    const Notice songEnded_;
    std::atomic<uint64_t> generation_{1};
    std::atomic<uint64_t> plannedGeneration_{0};
    std::atomic<Plan*> ready_{nullptr};
    std::atomic<Plan*> retired_{nullptr};
    std::atomic<bool> songEndPending_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<uint32_t> wakes_{0};
    std::thread thread_;
};
