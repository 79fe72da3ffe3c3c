/*
 * Measures wake-up lateness on a thread of its own, which writes its results through references
 * into the caller's locals; these are read only after the join.
 */
#include "fifo_sleeper.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <thread>

namespace {

// As the playback thread asks for.
constexpr int kPriority = 10;

timespec AsTimespec(std::chrono::steady_clock::time_point time)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

} // namespace

SleeperRun SleepUntilEach(const std::vector<std::chrono::steady_clock::time_point>& deadlines)
{
    SleeperRun run;
    std::vector<double> late;
    late.reserve(deadlines.size());
    std::thread sleeper([&] {
        // One nanosecond is the least slack, as 0 would restore the default; it matters when
        // SCHED_FIFO is refused, since real-time threads have no slack.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        const sched_param priority{kPriority};
        run.realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
        for (const std::chrono::steady_clock::time_point deadline : deadlines) {
            const timespec until = AsTimespec(deadline);
            // A signal can end the sleep early; as the time is absolute, sleeping again adds no
            // drift.
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
            }
            late.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - deadline)
                    .count());
        }
    });
    sleeper.join();
    run.late = Summarize(std::move(late));
    return run;
}
