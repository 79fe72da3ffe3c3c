/*
 * Checks which reports an updater sends, in which order and on which thread. A test sets the
 * position, files flow control statuses at chosen ticks and triggers a pass, then compares what
 * the observer collected with an exact list. Passes on the updater's own thread are awaited
 * through their last status, while UpdateAll runs on the caller and needs only a flush of the GUI
 * channel. Target tempos travel separately, through the callback dispatcher, and are collected by
 * the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "gui_update_fixture.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"

namespace {

using vesk::fixtures::Report;
namespace code = vesk::fixtures;
using namespace std::chrono_literals;
// Ticks in one bar at the start of the test song: tick kBar is reported as "000201", bar 2 beat 1.
constexpr uint32_t kBar = TestSong::kBar;

Report R(int reportCode, int value = 0, std::string text = {})
{
    return {reportCode, value, std::move(text)};
}

// Also records the target tempos of the "reportTargetTempo" notices.
class GuiUpdateReportsTest : public GuiUpdateTest {
protected:
    // The callback captures this, so the destructor body removes it while the mutex and the vector
    // still exist. The updater belongs to the base fixture and is destroyed only after that.
    GuiUpdateReportsTest()
    {
        notify::callbackDispatcher.AddCallback(this, notify::names::reportTargetTempo, [this](void* payload) {
            std::lock_guard lock(mutex_);
            // The payload is a pointer to a double, and the value is copied out during the
            // callback.
            targetTempos_.push_back(*static_cast<double*>(payload));
        });
    }
    ~GuiUpdateReportsTest() override { notify::callbackDispatcher.RemoveCallbacksForTarget(this); }

    // Taking the tempos also empties the list, so each step is compared with its own notices only.
    std::vector<double> TakeTargetTempos()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(targetTempos_, {});
    }

    std::mutex mutex_;
    std::vector<double> targetTempos_;
};

TEST_F(GuiUpdateReportsTest, EachPassOnTheUpdaterThreadReportsWhatChangedInOrderThenTheDueStatuses)
{
    // One pass: the preparation to run, the tick to report, and the reports and tempo notices that
    // must follow.
    struct Step {
        const char* what;
        std::function<void(TestableGuiUpdate&, UserControls&)> before;
        unsigned tick;
        std::vector<Report> reports; // the status filed at the tick ends each pass
        std::vector<double> targetTempos;
    };
    const auto nothing = [](TestableGuiUpdate&, UserControls&) {};
    // The steps run in this order on one updater, and a step expects only what differs from the
    // pass before it, apart from the refreshes named in the texts. Inserting or moving a step
    // therefore changes the expectations of the steps after it.
    const std::vector<Step> steps = {
        {"first pass after the song data",
         nothing,
         0,
         {R(code::Playhead, 0), R(code::Marker, 0, ""), R(code::SongTitle, 0, "Overture"),
          R(code::BarBeat, 0, "000101"), R(code::Meter, 0, "4/4"), R(code::StatusClickResolution, 8),
          R(code::Transposition, 0), R(code::Key, 0, "C"), R(code::TempoScale, 0, "100%"),
          R(code::Tempo, 0, "120"), R(code::PageNum, 1)},
         {120.0}},
        // Key and tempo were sent without being asked whether they changed, so they are asked now.
        {"next beat",
         nothing,
         960,
         {R(code::Playhead, 960), R(code::BarBeat, 0, "000103"), R(code::Key, 0, "C"),
          R(code::Tempo, 0, "120")},
         {120.0}},
        {"next bar with a marker",
         nothing,
         kBar,
         {R(code::Playhead, kBar), R(code::BarBeat, 0, "000201"), R(code::Key, 0, "Cm"),
          R(code::Tempo, 0, "100"), R(code::Marker, kBar, "Verse"), R(code::PageNum, 2)},
         {100.0}},
        {"user tempo scale and transposition",
         [](TestableGuiUpdate&, UserControls& controls) {
             // The scale changes the target tempo but not the reported song tempo: 100 * 1.1 gives
             // a notice of 110 here, and 90 * 1.1 gives 99 after the seek.
             controls.SetTempoScale(1.1);
             controls.SetTransposition(2);
         },
         kBar + 480,
         {R(code::Playhead, kBar + 480), R(code::BarBeat, 0, "000202"), R(code::Transposition, 2),
          R(code::Key, 0, "Cm"), R(code::TempoScale, 0, "110%"), R(code::Tempo, 0, "100")},
         {110.0}},
        {"after a seek: marker and title, and a full refresh",
         [](TestableGuiUpdate& updater, UserControls&) { updater.Seek(2 * kBar); },
         2 * kBar,
         {R(code::Playhead, 2 * kBar), R(code::Marker, 2 * kBar, "Chorus"), R(code::SongTitle, 0, "Overture"),
          R(code::BarBeat, 0, "012A01"), R(code::Meter, 0, "6/8"), R(code::StatusClickResolution, 12),
          R(code::Key, 0, "D"), R(code::Transposition, 2), R(code::Tempo, 0, "90"),
          R(code::TempoScale, 0, "110%"), R(code::Marker, 2 * kBar, ""), R(code::PageNum, 3)},
         {99.0}},
        {"nothing changed but the beat",
         nothing,
         2 * kBar + 480,
         {R(code::Playhead, 2 * kBar + 480), R(code::BarBeat, 0, "012A02")},
         {}},
    };

    size_t passes = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before(*updater_, player_.GetUserControls());
        // Clearing comes after the preparation and before the pass, so the exact comparison below
        // sees this pass alone.
        observer_.Clear();
        // The status is due at the very tick of the step and goes out last in the pass, so its
        // arrival tells that the earlier reports are there too. The pass number as its value ties
        // it to this step.
        updater_->AddFutureStatusFlowControl("Vamp", static_cast<int>(++passes), step.tick);
        // The position must be set before the pass is requested, because the updater's thread
        // reads it at a time of its own choosing.
        position_.Report(step.tick);
        updater_->SendGuiUpdate();
        ASSERT_TRUE(observer_.WaitForCount(code::StatusFlowControl, 1, 5s));

        std::vector<Report> expected = step.reports;
        expected.push_back(R(code::StatusFlowControl, static_cast<int>(passes), "Vamp"));
        EXPECT_EQ(observer_.Reports(), expected);
        const std::vector<double> targetTempos = TakeTargetTempos();
        // The sizes must agree before the loop below indexes both lists, so a mismatch ends the
        // test here.
        ASSERT_EQ(targetTempos.size(), step.targetTempos.size());
        for (size_t i = 0; i < targetTempos.size(); ++i)
            EXPECT_NEAR(targetTempos[i], step.targetTempos[i], 0.01);
    }
}

TEST_F(GuiUpdateReportsTest, UpdateAllSendsEveryItemOnTheCallingThreadWithoutTheNotice)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id reader;
    // This updater has its own position source, which notes the thread that calls it. Comparing
    // that with the caller shows that UpdateAll does its work without switching threads.
    TestableGuiUpdate updater(player_, [&](unsigned* tick) {
        reader = std::this_thread::get_id();
        *tick = kBar + 960;
        return true;
    });
    updater.SetData(song_.log, song_.timeline, TestSong::kTicksPerQuarter);
    updater.AddFutureStatusFlowControl("Repeat", 2, kBar);
    updater.AddFutureStatusFlowControl("Vamp", 1, kBar + 961); // not due yet

    for (int round = 0; round < 2; ++round) { // nothing changed the second time: all the same
        SCOPED_TRACE(round);
        observer_.Clear();
        updater.UpdateAll();
        // The reports pass through the GUI channel, so they are flushed to the observer before the
        // comparison.
        notify::GuiDispatcherFlushForTesting();

        std::vector<Report> expected = {
            R(code::Playhead, kBar + 960),
            R(code::Marker, kBar, "Verse"),
            R(code::SongTitle, 0, "Overture"),
            R(code::BarBeat, 0, "000203"),
            R(code::Meter, 0, "4/4"),
            R(code::StatusClickResolution, 8),
            R(code::Key, 0, "Cm"),
            R(code::Transposition, 0),
            R(code::Tempo, 0, "100"),
            R(code::TempoScale, 0, "100%"),
            R(code::StatusTargetTempo, 100),
            R(code::PageNum, 2),
        };
        // Unlike the other items, a status is sent once: "Repeat" at kBar is due at kBar + 960 in
        // the first round and gone in the second. "Vamp" lies one tick ahead of the position and
        // stays back in both.
        if (round == 0)
            expected.push_back(R(code::StatusFlowControl, 2, "Repeat"));
        EXPECT_EQ(observer_.Reports(), expected);
    }
    EXPECT_EQ(reader, caller);
    // The target tempo came as the StatusTargetTempo report of 100 instead, so the callback must
    // not have run.
    EXPECT_TRUE(TakeTargetTempos().empty());
}

TEST_F(GuiUpdateReportsTest, UpdateOnceAsksForAPassFromTheCurrentPosition)
{
    // UseCurrentPosition answers whether a request is waiting and clears it by answering: false
    // before UpdateOnce, true once after it, then false again.
    EXPECT_FALSE(updater_->UseCurrentPosition());
    position_.Report(480);
    updater_->UpdateOnce();
    ASSERT_TRUE(
        observer_.WaitFor([](const Report& r) { return r.code == code::Playhead && r.value == 480; }, 5s));
    EXPECT_TRUE(updater_->UseCurrentPosition());
    EXPECT_FALSE(updater_->UseCurrentPosition());
}

TEST_F(GuiUpdateReportsTest, AWakeUpWithoutCaesuraSendsTheStatusThatReplacedIt)
{
    // A "Caesura" 0 replaced at its tick keeps being sent until it is cleared.
    updater_->AddFutureStatusFlowControl("Caesura", 0, 960);
    // Filed at the same tick as the "Caesura", this takes its place. UpdateAll still sends the
    // "Caesura", and the wake-up that leaves it out then brings "Vamp", which gives the two
    // reports in the order expected below.
    updater_->AddFutureStatusFlowControl("Vamp", 1, 960);
    position_.Report(960);
    updater_->UpdateAll();
    updater_->SendGuiUpdateWithoutCaesura(960);
    ASSERT_TRUE(observer_.WaitForCount(code::StatusFlowControl, 2, 5s));
    EXPECT_EQ(observer_.ReportsWithCode(code::StatusFlowControl),
              (std::vector<Report>{R(code::StatusFlowControl, 0, "Caesura"),
                                   R(code::StatusFlowControl, 1, "Vamp")}));
}

} // namespace
