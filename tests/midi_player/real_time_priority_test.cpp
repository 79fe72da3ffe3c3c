// The order in which the playback thread asks for real-time priority, on injected system calls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "real_time_priority.h"

namespace midi_player_test {
namespace {

// The results the injected calls give back. An fifoError of 0 means that SCHED_FIFO was granted,
// otherwise it is an errno value, and empty limits stand for a system without RTKit. The cases
// below fill the fields by position, so their order matters.
struct Answers {
    int fifoError = 0;
    std::optional<RtKitLimits> limits;
    bool limitTaken = true;
    bool rtKitGrants = true;
};

// Each call the request made, in order.
struct CallLog {
    std::vector<std::string> calls;
    std::vector<std::string> reports;

    // The functions write to this log through its address, so the log must stay in place and
    // outlive the object that holds them. The answers are copied into each function.
    RealTimeCalls Calls(const Answers& answers)
    {
        return RealTimeCalls{
            [this, answers](int priority) {
                calls.push_back("fifo " + std::to_string(priority));
                return answers.fifoError;
            },
            [this, answers] {
                calls.push_back("limits");
                return answers.limits;
            },
            [this, answers](int64_t microseconds) {
                calls.push_back("rttime " + std::to_string(microseconds));
                return answers.limitTaken;
            },
            [this, answers](uint64_t thread, int priority) {
                // RTKit is asked about a thread by its kernel id. The id differs from run to run,
                // so the log notes only whether it is the caller's own.
                calls.push_back(
                    "rtkit " +
                    std::string(thread == static_cast<uint64_t>(gettid()) ? "this thread " : "other ") +
                    std::to_string(priority));
                return answers.rtKitGrants;
            },
            [this](const std::string& line) { reports.push_back(line); },
        };
    }
};

TEST(RealTimePriority, TakesSchedFifoElseAsksRtKitElseStaysOrdinaryAndSaysSoOnce)
{
    using Outcome = RealTimePriority::Outcome;
    const RtKitLimits rtKit{20, 200000};
    struct Case {
        const char* name;
        Answers answers;
        Outcome outcome;
        std::vector<std::string> calls;
    };
    // The request stops at the first step that settles it. The priority passed to RTKit is the
    // smaller of the wanted 10 and its limit: 10 under a limit of 20, but 5 under a limit of 5.
    // The CPU time limit is set first, because RTKit refuses a process without one; if it cannot
    // be set, RTKit is not asked.
    const std::vector<Case> cases{
        {"allowed", {0, rtKit}, Outcome::Fifo, {"fifo 10"}},
        {"RTKit grants",
         {EPERM, rtKit},
         Outcome::RtKit,
         {"fifo 10", "limits", "rttime 200000", "rtkit this thread 10"}},
        {"RTKit grants less",
         {EPERM, RtKitLimits{5, 50000}},
         Outcome::RtKit,
         {"fifo 10", "limits", "rttime 50000", "rtkit this thread 5"}},
        {"no RTKit", {EPERM, std::nullopt}, Outcome::Ordinary, {"fifo 10", "limits"}},
        {"limit refused", {EPERM, rtKit, false}, Outcome::Ordinary, {"fifo 10", "limits", "rttime 200000"}},
        {"RTKit refuses",
         {EPERM, rtKit, true, false},
         Outcome::Ordinary,
         {"fifo 10", "limits", "rttime 200000", "rtkit this thread 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog log;
        RealTimePriority priority(log.Calls(c.answers));
        EXPECT_EQ(priority.RequestForThisThread(10), c.outcome);
        // Compared before the second request, which adds its own calls to the same log.
        EXPECT_EQ(log.calls, c.calls);
        // A second thread asks the same way; an ordinary thread is reported only the first time.
        EXPECT_EQ(priority.RequestForThisThread(10), c.outcome);
        // Counted after two requests on the same object, so an ordinary outcome must have been
        // reported once and not twice. Fifo and RtKit outcomes report nothing.
        const size_t reports = c.outcome == Outcome::Ordinary ? 1 : 0;
        ASSERT_EQ(log.reports.size(), reports);
        if (reports == 1) {
            EXPECT_NE(log.reports[0].find("ordinary thread"), std::string::npos) << log.reports[0];
            // The line must give the reason SCHED_FIFO was refused, also in the cases where RTKit
            // is what failed last.
            EXPECT_NE(log.reports[0].find(std::strerror(EPERM)), std::string::npos) << log.reports[0];
        }
    }
}

} // namespace
} // namespace midi_player_test
