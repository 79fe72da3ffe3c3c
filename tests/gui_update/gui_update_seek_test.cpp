/*
 * Checks how a seek separates two ticks: the one a pass works with and the settled one that
 * GetTickIndex returns. After Seek the settled tick stays at the target while playback still
 * reports positions from before the jump, and follows playback again once a position counts as
 * past it. The tests drive the protected position step directly, then look at the same split
 * through the reports of a real pass, and finally at a reset, which drops a pending seek.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gui_update_fixture.h"

namespace {

using namespace std::chrono_literals;

// One position read after the seek. The returned and the settled tick differ only while the seek
// is still holding the settled one.
struct Position {
    std::optional<unsigned> reported; // none: the player has no position
    unsigned returned;                // what the pass uses for the playhead and the statuses
    unsigned settled;                 // GetTickIndex
};

// A seek from the tick shown to the target, followed by the positions playback reports, in order.
struct SeekCase {
    const char* what;
    unsigned shown;
    unsigned target;
    std::vector<Position> positions;
};

TEST_F(GuiUpdateTest, ASeekHoldsTheSettledTickUntilPlaybackHasPassedIt)
{
    // Seeking from 1000 to 5000, position 1010 is still used for the pass but the settled tick
    // stays 5000; 5100 then moves it. Seeking back from 9000 to 2000, 9020 lies above the old tick
    // and is refused, while 9000 itself is accepted.
    const SeekCase cases[] = {
        {"forward: refused below the target",
         1000,
         5000,
         {{1010, 1010, 5000}, {1030, 1030, 5000}, {5000, 5000, 5000}, {5100, 5100, 5100}}},
        {"forward: anything beyond the target ends it", 1000, 5000, {{6000, 6000, 6000}}},
        {"backward: refused above the tick shown before",
         9000,
         2000,
         {{9020, 9020, 2000}, {2000, 2000, 2000}, {1990, 1990, 1990}}},
        {"backward: up to the tick shown before", 9000, 2000, {{9000, 9000, 9000}}},
        {"to the tick shown: playback from there on",
         3000,
         3000,
         {{2990, 2990, 3000}, {3000, 3000, 3000}, {3010, 3010, 3010}}},
        {"no position: the settled tick", 1000, 5000, {{std::nullopt, 5000, 5000}, {5000, 5000, 5000}}},
    };
    // The rows share one updater, so a row followed by another must finish with a position that
    // ends its seek; otherwise the next row's starting tick could be refused.
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.what);
        position_.Report(c.shown);
        ASSERT_EQ(updater_->AdvanceToCurrentPosition(), c.shown);
        ASSERT_EQ(updater_->GetTickIndex(), c.shown);
        updater_->Seek(c.target);
        EXPECT_EQ(updater_->GetTickIndex(), c.target);
        for (const Position& p : c.positions) {
            if (p.reported)
                position_.Report(*p.reported);
            else
                position_.ReportNone();
            EXPECT_EQ(updater_->AdvanceToCurrentPosition(), p.returned)
                << "reported " << p.reported.value_or(0);
            EXPECT_EQ(updater_->GetTickIndex(), p.settled) << "reported " << p.reported.value_or(0);
        }
    }
}

TEST_F(GuiUpdateTest, APassAfterASeekReportsTheReportedTickWhileTheSettledTickWaits)
{
    position_.Report(1000);
    updater_->AdvanceToCurrentPosition();
    updater_->Seek(5000);
    // The pass reads 1010, so this status is due. "Repeat" at 5000 is not, although GetTickIndex
    // already returns 5000: statuses follow the tick reported, not the settled one.
    updater_->AddFutureStatusFlowControl("Vamp", 1, 1010);
    updater_->AddFutureStatusFlowControl("Repeat", 1, 5000);
    position_.Report(1010);
    updater_->SendGuiUpdate();

    ASSERT_TRUE(observer_.WaitForCode(vesk::fixtures::StatusFlowControl, 5s));
    EXPECT_EQ(observer_.ReportsWithCode(vesk::fixtures::Playhead).front().value, 1010);
    EXPECT_EQ(observer_.ReportsWithCode(vesk::fixtures::StatusFlowControl),
              (std::vector<vesk::fixtures::Report>{{vesk::fixtures::StatusFlowControl, 1, "Vamp"}}));
    EXPECT_EQ(updater_->GetTickIndex(), 5000u);
}

TEST_F(GuiUpdateTest, AResetStartsTheDisplayAfreshAtTheTick)
{
    position_.Report(1000);
    updater_->AdvanceToCurrentPosition();
    updater_->Seek(5000);
    updater_->AddFutureStatusFlowControl("Repeat", 2, 100);
    updater_->AddFutureStatusFlowControl("Vamp", 1, 300);

    // The reset brings a pass of its own, as nothing else here asks for one. At tick 200 the
    // status filed at 100 is due and the one at 300 is not, and the seek to 5000 is forgotten.
    updater_->ResetAndSeekToTickIndex(200);
    EXPECT_EQ(updater_->GetTickIndex(), 200u);
    ASSERT_TRUE(observer_.WaitForCode(vesk::fixtures::StatusFlowControl, 5s));
    EXPECT_EQ(observer_.ReportsWithCode(vesk::fixtures::StatusFlowControl),
              (std::vector<vesk::fixtures::Report>{{vesk::fixtures::StatusFlowControl, 2, "Repeat"}}));

    position_.Report(150); // the seek no longer holds the settled tick
    updater_->AdvanceToCurrentPosition();
    EXPECT_EQ(updater_->GetTickIndex(), 150u);

    updater_->Reset();
    EXPECT_EQ(updater_->GetTickIndex(), 0u);
}

} // namespace
