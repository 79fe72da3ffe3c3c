/*
 * Checks the flow statuses, pairs of a type and a count, that go to the GUI, and the queue that
 * holds them by tick until playback gets there. The fixture tests file statuses with
 * AddFutureStatusFlowControl, move the position with SendUntil and compare what the observer
 * received. A caesura with count 0 follows rules of its own, since it can stay pending and be sent
 * again. The last two tests cover the event wrappers that report a timeline item's tick, code and
 * value.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "future_status_flow_control_updates.h"
#include "gui_bars_beats.h"
#include "gui_key.h"
#include "gui_meter.h"
#include "gui_page_num.h"
#include "gui_tempo.h"
#include "platform_testing/capturing_observer.h"
#include "status_flow_control.h"
#include "vesk_core/gui_dispatcher.h"

namespace {

using vesk::fixtures::CapturingObserver;
using Sent = std::vector<std::pair<std::string, int>>;

// Statuses sent on the GUI channel, as (type, count), since the last call.
class FlowStatusTest : public testing::Test {
protected:
    // The dispatcher is flushed first so that statuses still waiting in it reach the observer.
    // Clearing afterwards makes the next call return only what is new.
    Sent TakeSent()
    {
        notify::GuiDispatcherFlushForTesting();
        Sent sent;
        for (const auto& report : observer_.ReportsWithCode(vesk::fixtures::StatusFlowControl))
            sent.emplace_back(report.text, report.value);
        observer_.Clear();
        return sent;
    }

    CapturingObserver observer_;
    gui::FutureStatusFlowControlUpdates updates_;
};

TEST_F(FlowStatusTest, StatusSendsItsTypeAndCount)
{
    gui::StatusFlowControl("Repeat", 2).Send();
    // A default status is an empty type with count 0, and it is sent like any other.
    gui::StatusFlowControl().Send();
    EXPECT_EQ(TakeSent(), (Sent{{"Repeat", 2}, {"", 0}}));
}

TEST_F(FlowStatusTest, MovedStatusLeavesTheSourceEmpty)
{
    gui::StatusFlowControl source("Vamp", 3);
    gui::StatusFlowControl moved(std::move(source));
    EXPECT_EQ(moved.GetType(), "Vamp");
    EXPECT_EQ(moved.GetCount(), 3);
    // Reading the source after the move is deliberate, since the test fixes its type as empty
    // rather than unspecified.
    EXPECT_EQ(source.GetType(), ""); // NOLINT(bugprone-use-after-move)
    gui::StatusFlowControl assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.GetType(), "Vamp");
    EXPECT_EQ(moved.GetType(), ""); // NOLINT(bugprone-use-after-move)
}

TEST_F(FlowStatusTest, SendsEachStatusOnceInTickOrderWhenThePositionReachesIt)
{
    // The statuses are filed out of order on purpose, and 100 and 200 must still go out in tick
    // order. The bound is inclusive, so SendUntil(300) sends the one at 300, and repeating the
    // call adds nothing.
    updates_.AddFutureStatusFlowControl("Repeat", 1, 300);
    updates_.AddFutureStatusFlowControl("Vamp", 1, 100);
    updates_.AddFutureStatusFlowControl("Vamp", 2, 200);
    updates_.AddFutureStatusFlowControl("", 0, 500);

    updates_.SendUntil(50);
    EXPECT_EQ(TakeSent(), Sent{});
    updates_.SendUntil(250);
    EXPECT_EQ(TakeSent(), (Sent{{"Vamp", 1}, {"Vamp", 2}}));
    updates_.SendUntil(300);
    updates_.SendUntil(300);
    EXPECT_EQ(TakeSent(), (Sent{{"Repeat", 1}}));
    updates_.SendUntil(1000);
    EXPECT_EQ(TakeSent(), (Sent{{"", 0}}));
}

TEST_F(FlowStatusTest, LaterStatusAtTheSameTickReplacesTheEarlier)
{
    // A tick holds one status, so the second filing wins and the Vamp is never sent.
    updates_.AddFutureStatusFlowControl("Vamp", 1, 100);
    updates_.AddFutureStatusFlowControl("Repeat", 2, 100);
    updates_.SendUntil(100);
    EXPECT_EQ(TakeSent(), (Sent{{"Repeat", 2}}));
}

TEST_F(FlowStatusTest, StatusFiledBehindThePositionGoesOutWithTheNextPass)
{
    // As when playback starts again where it stood: the display has passed the start's tick.
    updates_.SendUntil(200);
    updates_.AddFutureStatusFlowControl("Vamp", 2, 150);
    updates_.AddFutureStatusFlowControl("Vamp", 1, 80);
    updates_.AddFutureStatusFlowControl("Repeat", 1, 300);
    // The position does not move, yet 80 and 150 go out because they have not been sent, in tick
    // order and not in filing order. 300 still waits.
    updates_.SendUntil(200);
    EXPECT_EQ(TakeSent(), (Sent{{"Vamp", 1}, {"Vamp", 2}}));
    // Going back sends nothing a second time.
    updates_.SendUntil(100);
    EXPECT_EQ(TakeSent(), Sent{});
    updates_.SendUntil(300);
    EXPECT_EQ(TakeSent(), (Sent{{"Repeat", 1}}));
}

TEST_F(FlowStatusTest, StatusAtTheSongStartIsSentAfterAClear)
{
    // A seek to tick 0 files the status there; the position then stands at 0.
    updates_.SendUntil(900);
    updates_.ClearFutureUpdates();
    updates_.AddFutureStatusFlowControl("Vamp", 1, 0);
    // The clear also has to let the position go back from 900, and tick 0 must count as reached
    // although nothing comes before it.
    updates_.SendUntil(0);
    EXPECT_EQ(TakeSent(), (Sent{{"Vamp", 1}}));
    updates_.SendUntil(0);
    EXPECT_EQ(TakeSent(), Sent{});
}

TEST_F(FlowStatusTest, ReplacedZeroCaesuraKeepsBeingSentAtItsTickUntilCleared)
{
    // Replacing a zero caesura does not remove it but leaves it pending. Each SendUntil(400) then
    // sends the caesura, and neither the Vamp at 400 nor the Repeat at 300 goes out.
    updates_.AddFutureStatusFlowControl("Caesura", 0, 400);
    updates_.AddFutureStatusFlowControl("Vamp", 1, 400);
    updates_.AddFutureStatusFlowControl("Repeat", 1, 300);

    updates_.SendUntil(400);
    updates_.SendUntil(400);
    EXPECT_EQ(TakeSent(), (Sent{{"Caesura", 0}, {"Caesura", 0}}));

    // A clear does not end it either.
    updates_.ClearFutureUpdates();
    updates_.SendUntil(400);
    EXPECT_EQ(TakeSent(), (Sent{{"Caesura", 0}}));

    // ClearCaesura(0) is the call that ends a pending caesura. After it, a Vamp filed at 400 is
    // sent normally.
    updates_.ClearCaesura(0);
    updates_.AddFutureStatusFlowControl("Vamp", 1, 400);
    updates_.SendUntil(400);
    EXPECT_EQ(TakeSent(), (Sent{{"Vamp", 1}}));
}

TEST_F(FlowStatusTest, PendingCaesuraLeavesOtherTicksAlone)
{
    updates_.AddFutureStatusFlowControl("Caesura", 0, 400);
    updates_.AddFutureStatusFlowControl("Vamp", 1, 400);
    updates_.AddFutureStatusFlowControl("Repeat", 1, 300);
    // 350 stops short of the caesura's tick, so the Repeat at 300 is sent as usual.
    updates_.SendUntil(350);
    EXPECT_EQ(TakeSent(), (Sent{{"Repeat", 1}}));
}

TEST_F(FlowStatusTest, ClearCaesuraDropsOnlyAZeroCaesuraAtItsTick)
{
    // Both the type and the count must match for a status to be dropped: a Caesura with count 3
    // stays, and so does a Vamp.
    const std::vector<std::pair<std::pair<std::string, int>, Sent>> cases = {
        {{"Caesura", 0}, {}},
        {{"Caesura", 3}, {{"Caesura", 3}}},
        {{"Vamp", 1}, {{"Vamp", 1}}},
    };
    for (const auto& [filed, expected] : cases) {
        // Each case gets its own queue, so nothing pending carries over from the case before.
        gui::FutureStatusFlowControlUpdates updates;
        updates.AddFutureStatusFlowControl(filed.first, filed.second, 700);
        updates.ClearCaesura(700);
        updates.SendUntil(700);
        EXPECT_EQ(TakeSent(), expected) << filed.first << " " << filed.second;
    }

    gui::FutureStatusFlowControlUpdates updates;
    updates.AddFutureStatusFlowControl("Caesura", 0, 0);
    updates.ClearCaesura(0); // tick 0 only ends a pending caesura
    updates.SendUntil(0);
    EXPECT_EQ(TakeSent(), (Sent{{"Caesura", 0}}));
}

TEST(ReportEvents, WrapTimelineItemsAsEvents)
{
    TL::BarsBeats bar;
    bar.tick = 1920;
    bar.set_bar_number("12A");
    bar.beat = 3;
    // The cast turns -3 into 65533 explicitly, because braces reject the narrowing conversion.
    const TL::Key key{480, 0, static_cast<uint16_t>(-3)};
    const TL::Meter meter{960, 3, 4, 24, 8};
    const TL::PageNum page{2400, 7};
    const TL::Tempo tempo{3840, 500000};

    const gui::BarsBeats barEvent(&bar);
    const gui::Key keyEvent(&key);
    const gui::Meter meterEvent(&meter);
    const gui::PageNum pageEvent(&page);
    gui::Tempo tempoEvent(&tempo);
    // The tempo's text depends on a meter, so the expected value below is built with the same one.
    tempoEvent.meter(&meter);

    // The event is held by reference to keep its derived type; a copy into the base would be
    // sliced. The events must therefore outlive the rows.
    struct Row {
        const cmn::VeskEvent& event;
        uint32_t tick;
        uint8_t code;
        std::string value;
    };
    const std::vector<Row> rows = {
        {barEvent, 1920, TL::BarsBeats::evt_code, bar.as_string()},
        {keyEvent, 480, TL::Key::evt_code, key.as_string()},
        {meterEvent, 960, TL::Meter::evt_code, "3/4"},
        {pageEvent, 2400, TL::PageNum::evt_code, ""},
        {tempoEvent, 3840, TL::Tempo::evt_code, tempo.as_string(meter)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.event.abs_time(), row.tick);
        EXPECT_EQ(row.event.code(), row.code);
        EXPECT_EQ(row.event.value(), row.value);
    }
    EXPECT_EQ(bar.as_string(), "12A.3");
    // A page event has an empty text value and gives its number through int_value().
    EXPECT_EQ(pageEvent.int_value(), 7);
    EXPECT_EQ(meterEvent.get_wrapped(), &meter);

    // A copy reads the same item.
    const gui::Tempo copy = tempoEvent;
    // Equal text shows that the copy took over the meter along with the tempo.
    EXPECT_EQ(copy.value(), tempoEvent.value());
}

TEST(ReportEvents, TempoWithoutAMeterStillHasAValue)
{
    const TL::Tempo tempo{0, 500000};
    // Without a meter the value is the one a default-constructed meter would give.
    EXPECT_EQ(gui::Tempo(&tempo).value(), tempo.as_string(TL::Meter{}));
}

} // namespace
