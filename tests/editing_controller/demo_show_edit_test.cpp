// An edit, its undo and its redo through the edit panel on a copy of the demo show: the player
// reloads the change log each time, so a new cut moves a position inside it to the cut's end.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controller/edit_controller.h"
#include "interface.h"
#include "main_window_fixture.h"
#include "platform_testing/temp_folder.h"
#include "show/show_manager.h"
#include "vesk_core/editor.h"
#include "vesk_core/events.h"
#include "vesk_core/timeline.h"

using vesk::editing_test::MainWindowFixture;

TEST(DemoShowEdit, APanelEditUndoAndRedoReachThePlayer)
{
    vesk::fixtures::TempFolder show;
    std::filesystem::copy(VESK_DEMO_SHOW_DIR, show.Path(), std::filesystem::copy_options::recursive);
    MainWindowFixture window;
    vesk::qt::MusicalMainController& controller = window.Open(show.Path());
    Interface& player = *controller.GetPlayer();

    const auto beats = player.GetBarsBeats(player.GetCurrentSongNumber());
    ASSERT_GT(beats.size(), 12u);
    const uint32_t cutStart = beats[4].tick;
    const uint32_t cutEnd = beats[8].tick;
    const uint32_t inside = beats[6].tick;
    const auto positionAfterSeekingInside = [&player, inside] {
        player.Seek(inside);
        return player.GetTickIndex();
    };
    ASSERT_EQ(positionAfterSeekingInside(), inside);

    const std::string id =
        controller.GetShowManager()->GetChangeLogEditor()->GetSuggestedEventIdAtTick(cutStart, 66);
    controller.GetEditController()->onVeskMakeEvent(CL::Cut(cutStart, cutEnd, id, 0));
    EXPECT_EQ(positionAfterSeekingInside(), cutEnd);

    window.Click("undo");
    EXPECT_EQ(positionAfterSeekingInside(), inside);

    window.Click("redo");
    EXPECT_EQ(positionAfterSeekingInside(), cutEnd);
    EXPECT_TRUE(controller.NeedsSave());
    EXPECT_TRUE(window.TakeDialogs().empty());
}
