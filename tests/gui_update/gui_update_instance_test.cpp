/*
 * Checks who owns the process-wide updater and how a pace in seconds becomes a timer interval.
 * Updaters that look up the installed one from their own destructor show that a replacement is
 * already in place when its predecessor dies. The interval cases are a plain table of inputs and
 * results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include "gui_update.h"
#include "gui_update_interval.h"
#include "player_core_testing/idle_player.h"
#include "test_position.h"

namespace {

// Records which updater was installed while it was being destroyed (nullptr: none).
class RecordingGuiUpdate : public gui::GuiUpdate {
public:
    using Seen = std::optional<const gui::GuiUpdate*>;

    RecordingGuiUpdate(Player& player, PositionSource source, Seen* installedAtDestruction)
        : GuiUpdate(player, std::move(source))
        , installedAtDestruction_(installedAtDestruction)
    {
    }
    ~RecordingGuiUpdate() override
    {
        // GetGuiUpdate throws when no updater is installed, and an exception leaving a destructor
        // would end the process, so that case is recorded as nullptr.
        try {
            *installedAtDestruction_ = &GetGuiUpdate();
        } catch (const std::logic_error&) {
            *installedAtDestruction_ = nullptr;
        }
    }

private:
    Seen* installedAtDestruction_;
};

TEST(GuiUpdateInstance, InstallingReplacesAndThenDestroysThePreviousUpdater)
{
    IdlePlayer player;
    TestPosition position;
    EXPECT_THROW(GetGuiUpdate(), std::logic_error);

    // An empty optional means not destroyed yet, which differs from nullptr, meaning destroyed
    // with none installed. Both are declared before the updaters that write to them.
    RecordingGuiUpdate::Seen seenByFirst, seenBySecond;
    auto first = std::make_unique<RecordingGuiUpdate>(player, position.Source(), &seenByFirst);
    auto second = std::make_unique<RecordingGuiUpdate>(player, position.Source(), &seenBySecond);
    const gui::GuiUpdate* secondAddress = second.get();

    SetGuiUpdate(std::move(first));
    SetGuiUpdate(std::move(second));
    EXPECT_EQ(seenByFirst, secondAddress);
    EXPECT_FALSE(seenBySecond.has_value());
    EXPECT_EQ(&GetGuiUpdate(), secondAddress);

    SetGuiUpdate(nullptr);
    EXPECT_EQ(seenBySecond, nullptr);
    EXPECT_THROW(GetGuiUpdate(), std::logic_error);
}

TEST(GuiUpdateInterval, SecondsBecomeWholeMillisecondsOfAtLeastOne)
{
    // Rounding is to the nearest: 0.0334 s is 33.4 ms and gives 33, 0.0015 s gives 2. Results
    // below 1 and NaN become 1, and 1e12 s is cut to the largest int.
    const struct {
        double seconds;
        int ms;
    } cases[] = {
        {0.05, 50},  {0.0334, 33}, {1.0 / 30, 33}, {0.0015, 2},       {0.001, 1},
        {0.0004, 1}, {0.0, 1},     {-2.0, 1},      {std::nan(""), 1}, {1e12, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gui::IntervalMsFromSeconds(c.seconds), c.ms) << c.seconds;
}

} // namespace
