/*
 * Drives the process-wide guiDispatcher through its Send calls and checks what registered
 * EventObserver objects receive on the delivering thread: order, merging, text copying, lifetime
 * and shutdown. A Recorder stores the reports of one observer under a mutex, and its Reports()
 * flushes the dispatcher before it copies the list, so a test can compare results without
 * sleeping. Kinds have to be registered before they are sent, since unregistered ones are dropped.
 * Tests that need a busy observer block its callback with promises and must release it before they
 * flush.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "kit/thread_names.h"
#include "vesk_core/event_observer.h"
#include "vesk_core/gui_dispatcher.h"

namespace {

using notify::EventObserver;
using notify::guiDispatcher;

constexpr auto kDeadlockGuard = std::chrono::seconds(20);

struct Report {
    int code;
    int value;
    std::string text;
    bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << "{" << r.code << ", " << r.value << ", \"" << r.text << "\"}";
}

// Collects the reports of one observer. The observer is the last member, so it is unregistered
// before the rest goes away.
class Recorder {
public:
    explicit Recorder(std::function<void(const Report&)> onReport = {})
        : onReport_(std::move(onReport))
    {
        observer.SetCallbackFunc(
            [this](int code, int value, const char* text, void* context) {
                EXPECT_EQ(context, this);
                Report report{code, value, text};
                {
                    // The lock covers just the push. onReport_ may block, flush or destroy this
                    // Recorder, and none of that may happen while mutex_ is held.
                    std::lock_guard lock(mutex_);
                    reports_.push_back(report);
                }
                // Comes last because the handler may have destroyed this object; nothing after it
                // may touch a member. The report is already stored, so it stays visible even if
                // the handler throws.
                if (onReport_)
                    onReport_(report);
            },
            this);
    }

    // Flushes first and locks second. The callbacks that the flush waits for take the same mutex,
    // so the opposite order could deadlock. It must not be called while a handler is still
    // blocked, or the flush would wait for it.
    std::vector<Report> Reports()
    {
        notify::GuiDispatcherFlushForTesting();
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    std::function<void(const Report&)> onReport_;
    std::mutex mutex_;
    std::vector<Report> reports_;

public:
    EventObserver observer;
};

class GuiChannelTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are gone and drains what is left in the shared
    // dispatcher, so that no report of one test leaks into the next.
    void TearDown() override { notify::GuiDispatcherFlushForTesting(); }
};

// Pairs one registration method with the send that belongs to it and with the value and text that
// must arrive. A kind that carries no number is expected with 0, one without text with an empty
// string.
struct KindCase {
    void (EventObserver::*registerKind)(int);
    std::function<void()> send;
    int value;
    std::string text;
};

TEST_F(GuiChannelTest, EverySendReachesTheObserverUnderItsRegisteredCode)
{
    const int learned = (42 << 16) | (0x95 << 8) | 60;
    const std::vector<KindCase> cases = {
        {&EventObserver::RegisterPlaybackStarted, [] { guiDispatcher.SendPlaybackStarted(); }, 0, ""},
        {&EventObserver::RegisterPlaybackStopped, [] { guiDispatcher.SendPlaybackStopped(); }, 0, ""},
        {&EventObserver::RegisterPlaybackPaused, [] { guiDispatcher.SendPlaybackPaused(); }, 0, ""},
        {&EventObserver::RegisterPlaybackFading, [] { guiDispatcher.SendPlaybackFading(); }, 0, ""},
        {&EventObserver::RegisterStatusFlowControl, [] { guiDispatcher.SendStatusFlowControl("Vamp", 3); }, 3,
         "Vamp"},
        {&EventObserver::RegisterKey, [] { guiDispatcher.SendKey("Eb major"); }, 0, "Eb major"},
        {&EventObserver::RegisterTempo, [] { guiDispatcher.SendTempo("120.00"); }, 0, "120.00"},
        {&EventObserver::RegisterMeter, [] { guiDispatcher.SendMeter("6/8"); }, 0, "6/8"},
        {&EventObserver::RegisterTransposition, [] { guiDispatcher.SendTransposition(-2); }, -2, ""},
        {&EventObserver::RegisterTempoScale, [] { guiDispatcher.SendTempoScale("95%"); }, 0, "95%"},
        {&EventObserver::RegisterBarBeat, [] { guiDispatcher.SendBarBeat("001203"); }, 0, "001203"},
        {&EventObserver::RegisterMarker, [] { guiDispatcher.SendMarker(4800, "Verse"); }, 4800, "Verse"},
        {&EventObserver::RegisterPageNum, [] { guiDispatcher.SendPageNum(12); }, 12, ""},
        {&EventObserver::RegisterPlayhead, [] { guiDispatcher.SendPlayhead(960); }, 960, ""},
        {&EventObserver::RegisterSongTitle, [] { guiDispatcher.SendSongTitle("Opening"); }, 0, "Opening"},
        {&EventObserver::RegisterSongLoaded, [] { guiDispatcher.SendSongLoaded("1a"); }, 0, "1a"},
        {&EventObserver::RegisterLearnedMIDICommand, [=] { guiDispatcher.SendLearnedMIDICommand(learned); },
         learned, ""},
        {&EventObserver::RegisterMIDICommandCanceled, [] { guiDispatcher.SendMIDICommandCanceled(4); }, 4,
         ""},
        {&EventObserver::RegisterMidiNotification, [] { guiDispatcher.SendMidiNotification(); }, 0, ""},
        {&EventObserver::RegisterVampOn, [] { guiDispatcher.SendVampOn(); }, 0, ""},
        {&EventObserver::RegisterVampOff, [] { guiDispatcher.SendVampOff(); }, 0, ""},
        {&EventObserver::RegisterStatusVolume, [] { guiDispatcher.SendStatusVolume(500); }, 500, ""},
        {&EventObserver::RegisterCaesura, [] { guiDispatcher.SendCaesura(7680); }, 7680, ""},
        {&EventObserver::RegisterNoNextSong, [] { guiDispatcher.SendNoNextSong(); }, 0, ""},
        {&EventObserver::RegisterStatusClickResolution, [] { guiDispatcher.SendStatusClickResolution(8); }, 8,
         ""},
        {&EventObserver::RegisterStatusTargetTempo, [] { guiDispatcher.SendStatusTargetTempo(132); }, 132,
         ""},
    };
    Recorder recorder;
    std::vector<Report> expected;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Gives each kind its own code, from 100 for the first case to 125 for the last, so a
        // report delivered under a neighbour's code fails the comparison.
        const int code = 100 + static_cast<int>(i);
        (recorder.observer.*cases[i].registerKind)(code);
        expected.push_back({code, cases[i].value, cases[i].text});
    }

    for (const auto& c : cases)
        c.send();

    EXPECT_EQ(recorder.Reports(), expected);
}

TEST_F(GuiChannelTest, UnregisteredKindsAreDroppedAndRegisteringAgainReplacesTheCode)
{
    Recorder recorder;
    recorder.observer.RegisterKey(5);
    Recorder other;
    other.observer.RegisterTempo(6);

    guiDispatcher.SendTempo("90");
    guiDispatcher.SendKey("C");
    // "C" was sent before this call and has to arrive under 5 even if it is still waiting; "D"
    // comes after it and takes 50.
    recorder.observer.RegisterKey(50);
    guiDispatcher.SendKey("D");

    EXPECT_EQ(recorder.Reports(), (std::vector<Report>{{5, 0, "C"}, {50, 0, "D"}}));
    EXPECT_EQ(other.Reports(), (std::vector<Report>{{6, 0, "90"}}));
}

TEST_F(GuiChannelTest, ReportsFromTwoThreadsArriveInSendOrderAndTheNewestOfEachKindLast)
{
    // More than the channel holds: waiting reports of a kind may merge, never reorder.
    constexpr int kPerThread = 2000;
    Recorder first;
    Recorder second;
    for (Recorder* r : {&first, &second}) {
        r->observer.RegisterPlayhead(13);
        r->observer.RegisterPageNum(12);
    }

    std::thread playhead([] {
        for (int i = 0; i < kPerThread; ++i)
            guiDispatcher.SendPlayhead(i);
    });
    std::thread pages([] {
        for (int i = 0; i < kPerThread; ++i)
            guiDispatcher.SendPageNum(i);
    });
    playhead.join();
    pages.join();

    const auto reports = first.Reports();
    std::map<int, int> last{{13, -1}, {12, -1}};
    for (const auto& r : reports) {
        // Gaps are fine because merged values vanish, but the sequence must rise strictly: 0, 1, 5
        // passes, while 5, 5 or 5, 4 fails. Starting from -1 lets the first value 0 pass.
        EXPECT_GT(r.value, last[r.code]) << r.code;
        last[r.code] = r.value;
    }
    EXPECT_EQ(last, (std::map<int, int>{{13, kPerThread - 1}, {12, kPerThread - 1}}));
    // Compares the interleaving of the two kinds as well, so both observers must see the same
    // merges in the same order.
    EXPECT_EQ(second.Reports(), reports);
}

TEST_F(GuiChannelTest, WhileTheObserverIsBusyStatesMergeAndPlayStopAndSongChangesAllArrive)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Recorder recorder([&](const Report& r) {
        // Blocks on the first report alone. -1 is sent once, and a second set_value on the promise
        // would throw.
        if (r.code == 1 && r.value == -1) {
            entered.set_value();
            released.wait();
        }
    });
    recorder.observer.RegisterPlayhead(1);
    recorder.observer.RegisterKey(2);
    recorder.observer.RegisterPlaybackStarted(3);
    recorder.observer.RegisterPlaybackStopped(4);
    recorder.observer.RegisterSongLoaded(5);

    guiDispatcher.SendPlayhead(-1);
    // Waits until the delivering thread is stuck in the callback; otherwise reports could be
    // handed over as fast as they are sent and nothing would have to merge.
    entered.get_future().wait();
    std::vector<Report> events;
    for (int i = 0; i < 3000; ++i) {
        guiDispatcher.SendPlayhead(i);
        guiDispatcher.SendKey("K" + std::to_string(i));
        if (i % 200 == 0) { // fewer than the room kept for them
            guiDispatcher.SendPlaybackStarted();
            guiDispatcher.SendSongLoaded(std::to_string(i));
            guiDispatcher.SendPlaybackStopped();
            events.insert(events.end(), {{3, 0, ""}, {5, 0, std::to_string(i)}, {4, 0, ""}});
        }
    }
    release.set_value();

    const auto reports = recorder.Reports();
    std::vector<Report> arrivedEvents;
    std::map<int, Report> newest;
    for (const auto& r : reports) {
        if (r.code >= 3)
            arrivedEvents.push_back(r);
        else
            newest[r.code] = r;
    }
    EXPECT_EQ(arrivedEvents, events);
    EXPECT_EQ(newest[1], (Report{1, 2999, ""}));
    EXPECT_EQ(newest[2], (Report{2, 0, "K2999"}));
    // 6046 reports were sent: the first one, 6000 states and 45 events. Fewer than 6000 arriving
    // means that at least 47 states were merged.
    EXPECT_LT(reports.size(), 2u * 3000u) << "nothing merged";
}

TEST_F(GuiChannelTest, ALongTextIsCutBetweenCharacters)
{
    Recorder recorder;
    recorder.observer.RegisterSongTitle(7);
    std::string title;
    while (title.size() < 1000)
        title += "\u00e9"; // two bytes each
    // The leading one-byte character puts the later character boundaries at odd lengths, 1 + 2n. A
    // limit of an even number of bytes therefore has to be rounded down: 256 would give 255.
    guiDispatcher.SendSongTitle("a" + title);

    const auto reports = recorder.Reports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string& text = reports.front().text;
    EXPECT_GE(text.size(), 200u);
    EXPECT_LT(text.size(), title.size());
    EXPECT_EQ(text, ("a" + title).substr(0, text.size()));
    EXPECT_EQ(text.size() % 2, 1u) << "a character was split";
}

TEST_F(GuiChannelTest, SendReturnsAtOnceWhileAnObserverIsBusyAndTheTextIsCopied)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::string receivingThread;
    Recorder recorder([&](const Report& r) {
        if (r.value == 1) {
            receivingThread = kit::threadNames.GetNameOfCurrentThread();
            entered.set_value();
            released.wait();
        }
    });
    recorder.observer.RegisterPlayhead(13);
    recorder.observer.RegisterKey(5);

    guiDispatcher.SendPlayhead(1);
    entered.get_future().wait();
    auto sends = std::async(std::launch::async, [] {
        for (int i = 2; i <= 50; ++i)
            guiDispatcher.SendPlayhead(i);
        std::string key = "F# minor";
        guiDispatcher.SendKey(key);
        key.assign("overwritten");
    });
    const auto status = sends.wait_for(kDeadlockGuard);
    // The callback is released before the first ASSERT. An early return with it still blocked
    // would leave the destructors waiting for a call that cannot end.
    release.set_value();

    ASSERT_EQ(status, std::future_status::ready) << "a send waited for the busy observer";
    const auto reports = recorder.Reports();
    // 1 + 49 playheads + 1 key: with this few waiting reports nothing may merge.
    ASSERT_EQ(reports.size(), 51u);
    EXPECT_EQ(reports.back(), (Report{5, 0, "F# minor"}));
    EXPECT_EQ(receivingThread, "gui_dispatcher");
}

TEST_F(GuiChannelTest, DestroyingAnObserverWaitsForItsCallInFlight)
{
    std::promise<void> entered;
    std::promise<void> destroyerStarted;
    auto destroyerStartedFuture = destroyerStarted.get_future();
    std::atomic<bool> callFinished{false};
    auto recorder = std::make_unique<Recorder>([&](const Report&) {
        entered.set_value();
        destroyerStartedFuture.wait();
        for (int i = 0; i < 1000; ++i)
            std::this_thread::yield();
        callFinished = true;
    });
    recorder->observer.RegisterVampOn(19);

    guiDispatcher.SendVampOn();
    entered.get_future().wait();
    auto destruction = std::async(std::launch::async, [&] {
        // Signals before reset(), because reset() waits for the callback and the callback waits
        // for this signal. The yields in the callback give a destructor that does not wait time to
        // finish first and return false.
        destroyerStarted.set_value();
        recorder.reset();
        return callFinished.load();
    });

    ASSERT_EQ(destruction.wait_for(kDeadlockGuard), std::future_status::ready);
    EXPECT_TRUE(destruction.get()) << "the observer went away while its callback still ran";
}

TEST_F(GuiChannelTest, ObserverMayDestroyItselfAndSendFromItsOwnCallback)
{
    std::unique_ptr<Recorder> doomed;
    Recorder witness;
    witness.observer.RegisterVampOff(20);
    witness.observer.RegisterVampOn(19);
    doomed = std::make_unique<Recorder>([&](const Report&) {
        guiDispatcher.SendVampOff();
        notify::GuiDispatcherFlushForTesting();
        // Has to be the last statement, since the running lambda is owned by the Recorder it
        // destroys. The flush above shows that flushing from the delivering thread returns instead
        // of waiting for itself.
        doomed.reset();
    });
    doomed->observer.RegisterVampOn(19);

    guiDispatcher.SendVampOn();
    // Without this flush the second VampOn could be queued before the callback sends VampOff, and
    // the order 19, 20, 19 would not be certain.
    notify::GuiDispatcherFlushForTesting();
    guiDispatcher.SendVampOn();

    EXPECT_EQ(witness.Reports(), (std::vector<Report>{{19, 0, ""}, {20, 0, ""}, {19, 0, ""}}));
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(GuiChannelTest, ObserverExceptionIsLoggedAndLaterReportsStillArrive)
{
    const auto logPath = std::filesystem::temp_directory_path() /
                         ("gui_channel_test_" + std::to_string(::getpid()) + ".threaderr");
    std::filesystem::remove(logPath);
    kit::SetThreadExceptionLogPath(logPath.string());
    Recorder recorder([](const Report& r) {
        if (r.text == "bad")
            throw std::runtime_error("observer failed");
    });
    recorder.observer.RegisterKey(5);

    guiDispatcher.SendKey("bad");
    guiDispatcher.SendKey("good");
    // The flush inside Reports() makes sure the exception has been logged before the log path is
    // changed and the file is read.
    const auto reports = recorder.Reports();
    kit::SetThreadExceptionLogPath("");

    EXPECT_EQ(reports, (std::vector<Report>{{5, 0, "bad"}, {5, 0, "good"}}));
    std::ifstream log(logPath);
    std::stringstream content;
    content << log.rdbuf();
    EXPECT_NE(content.str().find("[gui_dispatcher]"), std::string::npos) << content.str();
    EXPECT_NE(content.str().find(": observer failed\n"), std::string::npos) << content.str();
    std::filesystem::remove(logPath);
}

TEST_F(GuiChannelTest, PrepareForExitDeliversWhatWasSentAndDropsLaterSends)
{
    Recorder recorder;
    recorder.observer.RegisterPlayhead(13);

    guiDispatcher.SendPlayhead(1);
    notify::GuiDispatcherPrepareForExit();
    guiDispatcher.SendPlayhead(2);
    notify::GuiDispatcherPrepareForExit();
    const auto afterExit = recorder.Reports();
    // The dispatcher is shared by the whole process, so it has to be reopened or later tests would
    // lose their sends. The final list then shows that 2 was dropped and not merely delayed.
    notify::GuiDispatcherReopenForTesting();
    guiDispatcher.SendPlayhead(3);

    EXPECT_EQ(afterExit, (std::vector<Report>{{13, 1, ""}}));
    EXPECT_EQ(recorder.Reports(), (std::vector<Report>{{13, 1, ""}, {13, 3, ""}}));
}

} // namespace
