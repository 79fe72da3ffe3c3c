/*
 * Runs a thread that works in passes: it frees retired plans, sends a pending end-of-song notice,
 * builds a plan if the generation has moved on, then sleeps on the wake counter. Other threads
 * hand it work through atomics and raise that counter afterwards. Finished plans pass through a
 * single slot, and each carries the generation it was made for, so that a stale one is recognised
 * when taken.
 */
#include "song_change_worker.h"

#include <chrono>
#include <exception>
#include <utility>

#include "kit/thread_names.h"
#include "vesk_core/file_functions.h"

namespace {
constexpr const char* kSourcePath = "player_chain/src/song_change_worker";
}

SongChangeWorker::SongChangeWorker(Planner planner, Notice songEnded)
    : planner_(std::move(planner))
    , songEnded_(std::move(songEnded))
{
}

SongChangeWorker::~SongChangeWorker()
{
    Stop();
    if (thread_.joinable())
        thread_.detach();
    // Frees what the worker's last pass did not see: a plan nobody took, and plans retired after
    // that pass.
    delete ready_.exchange(nullptr);
    ReleaseRetired_();
}

void SongChangeWorker::Start()
{
    thread_ = std::thread([this] { Run_(); });
}

void SongChangeWorker::Stop()
{
    // The flag is set before the wake, so a worker that sees the raised counter also sees the
    // flag.
    stopping_ = true;
    Wake_();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void SongChangeWorker::Invalidate()
{
    generation_.fetch_add(1, std::memory_order_acq_rel);
    Wake_();
}

std::unique_ptr<SongChangeWorker::Plan> SongChangeWorker::Take()
{
    std::unique_ptr<Plan> plan(ready_.exchange(nullptr, std::memory_order_acq_rel));
    // A plan made for generation 4 is refused once Invalidate has raised the count to 5. It goes
    // to Retire, so the caller does not pay for freeing a song.
    if (plan && plan->generation != generation_.load(std::memory_order_acquire)) {
        Retire(std::move(plan));
        return nullptr;
    }
    return plan;
}

void SongChangeWorker::PutBack(std::unique_ptr<Plan> plan)
{
    Plan* expected = nullptr;
    // Succeeds only while the slot is empty. If the worker has filed another plan meanwhile, that
    // one stays and this one is retired.
    if (ready_.compare_exchange_strong(expected, plan.get(), std::memory_order_acq_rel))
        plan.release();
    else
        Retire(std::move(plan));
}

void SongChangeWorker::Retire(std::unique_ptr<Plan> plan)
{
    Plan* node = plan.release();
    node->nextRetired = retired_.load(std::memory_order_relaxed);
    // A failed exchange writes the current head into nextRetired, so the retry needs no loop body.
    // The release order makes the node's contents visible to the worker that takes the list.
    while (!retired_.compare_exchange_weak(node->nextRetired, node, std::memory_order_release,
                                           std::memory_order_relaxed)) {
    }
    Wake_();
}

void SongChangeWorker::AnnounceSongEnd()
{
    songEndPending_.store(true, std::memory_order_release);
    Wake_();
}

void SongChangeWorker::WaitUntilPlanned() const
{
    // A planner that throws ends this wait too, since MakePlan_ marks the generation as planned in
    // that case.
    while (plannedGeneration_.load(std::memory_order_acquire) !=
               generation_.load(std::memory_order_acquire) &&
           !stopping_.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SongChangeWorker::Wake_()
{
    wakes_.fetch_add(1, std::memory_order_release);
    wakes_.notify_one();
}

void SongChangeWorker::Run_()
{
    kit::threadNames.SetNameOfCurrentThread("SongChange");
    for (;;) {
        // Read before any work is done: if the counter goes from 7 to 8 during the pass, wait(7)
        // returns at once. Read after the work, that wake would be lost.
        const uint32_t seen = wakes_.load(std::memory_order_acquire);
        ReleaseRetired_();
        if (stopping_.load(std::memory_order_acquire))
            return;
        try {
            if (songEndPending_.exchange(false, std::memory_order_acq_rel))
                songEnded_();
            const uint64_t generation = generation_.load(std::memory_order_acquire);
            // The counts start at 1 and 0, so the first pass builds a plan without an Invalidate.
            if (generation != plannedGeneration_.load(std::memory_order_relaxed))
                MakePlan_(generation);
        } catch (const std::exception& e) {
            vesk::VeskLogException(e.what(), kSourcePath, __LINE__);
        } catch (...) {
            vesk::VeskLogException("Unknown exception.", kSourcePath, __LINE__);
        }
        wakes_.wait(seen, std::memory_order_acquire);
    }
}

void SongChangeWorker::ReleaseRetired_()
{
    Plan* plan = retired_.exchange(nullptr, std::memory_order_acquire);
    while (plan != nullptr) {
        Plan* next = plan->nextRetired;
        delete plan;
        plan = next;
    }
}

void SongChangeWorker::MakePlan_(uint64_t generation)
{
    auto plan = std::make_unique<Plan>();
    plan->generation = generation;
    try {
        plan->next = planner_();
    } catch (...) {
        // Not tried again until something changes; the playback thread then decides at the
        // song's end as it goes.
        plannedGeneration_.store(generation, std::memory_order_release);
        throw;
    }
    // The slot is filled before the generation is marked as planned, so WaitUntilPlanned does not
    // return ahead of the plan. Whatever lay unused in the slot is freed here, on the worker.
    delete ready_.exchange(plan.release(), std::memory_order_acq_rel);
    plannedGeneration_.store(generation, std::memory_order_release);
}
