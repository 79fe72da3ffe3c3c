#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui_update.h"
#include "platform_testing/capturing_observer.h"
#include "player_core_testing/idle_player.h"
#include "player_core_testing/test_song.h"
#include "test_position.h"

// The updater with its protected position step reachable.
class TestableGuiUpdate : public gui::GuiUpdate {
public:
    using GuiUpdate::AdvanceToCurrentPosition;
    using GuiUpdate::GuiUpdate;
};

// An updater over the test song that reads its position from the test, and an observer of the
// GUI channel.
class GuiUpdateTest : public ::testing::Test {
protected:
    GuiUpdateTest() { updater_->SetData(song_.log, song_.timeline, TestSong::kTicksPerQuarter); }

    IdlePlayer player_;
    TestPosition position_;
    TestSong song_;
    vesk::fixtures::CapturingObserver observer_;
    std::unique_ptr<TestableGuiUpdate> updater_ =
        std::make_unique<TestableGuiUpdate>(player_, position_.Source());
};
