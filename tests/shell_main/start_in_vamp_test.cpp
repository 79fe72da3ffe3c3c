// Play pressed while the player stands inside a vamp: the banner's badge and the continue
// button's glow show the vamp as soon as playback runs, through the real window and player.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "main_window_over_show.h"
#include "player_chain/quenta2_interface.h"
#include "vesk_core/events.h"

using vesk::fixtures::ShowBuilder;

namespace {

constexpr uint32_t kBar = 1920;

// Eight bars of 4/4 with a vamp over bars 3 and 4 that loops until left.
ShowBuilder VampShow()
{
    ShowBuilder builder("Lantern Players", "Test Show");
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(8)
        .Track({.channel = 0, .name = "Piano"})
        .Note(0, 0, 60, 90, 480)
        .Event(CL::Vamp(2 * kBar, 4 * kBar, "v1", 0));
    return builder;
}

class StartInVampTest : public vesk::shell_test::MainWindowOverShow {
public:
    StartInVampTest()
        : MainWindowOverShow(VampShow())
    {
    }

    // The window's player runs on a manual clock: the test plays it on.
    void PlayTicks(uint32_t ticks)
    {
        dynamic_cast<vesk::Quenta2Interface&>(Player()).GetMidiPlayer().AdvanceTicks(ticks);
    }
    void Click(const char* button)
    {
        QQuickItem* item = Item(button);
        ASSERT_NE(item, nullptr) << button;
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void JumpToBar(Qt::Key digit)
    {
        Key(Qt::Key_B, Qt::ControlModifier);
        QQuickItem* field = Item("barField");
        ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasActiveFocus(); }));
        Key(digit);
        Key(Qt::Key_Return);
    }

    // Waits until the banner and the continue button show the flow state; says what they show
    // when they do not.
    ::testing::AssertionResult Shows(bool glow, const QString& label, const QString& value)
    {
        const auto shown = [this] {
            return QString("glow %1, badge '%2' '%3'")
                .arg(Window()->property("highlightContinueButton").toBool())
                .arg(Window()->property("flowControlLabel").toString(),
                     Window()->property("flowControlValue").toString());
        };
        const QString expected = QString("glow %1, badge '%2' '%3'").arg(glow).arg(label, value);
        if (QTest::qWaitFor([&] { return shown() == expected; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "shows " << shown().toStdString() << ", not " << expected.toStdString();
    }
};

TEST_F(StartInVampTest, PlayInsideTheVampShowsItsBadgeAndTheContinueGlow)
{
    struct Way {
        const char* name;
        std::function<void(StartInVampTest&)> standInTheVamp;
    };
    const Way ways[] = {
        {"jump to bar 4", [](StartInVampTest& t) { t.JumpToBar(Qt::Key_4); }},
        {"stopped in bar 4",
         [](StartInVampTest& t) {
             t.JumpToBar(Qt::Key_2);
             t.Click("playButton");
             t.PlayTicks(kBar + kBar / 2);
             EXPECT_TRUE(t.Shows(true, "Vamp", "1"));
             t.Click("stopButton");
         }},
    };
    Window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.standInTheVamp(*this);
        ASSERT_TRUE(Shows(false, "", ""));
        Click("playButton");
        PlayTicks(kBar / 8);
        EXPECT_TRUE(Shows(true, "Vamp", "1"));
        Click("stopButton");
        EXPECT_TRUE(Shows(false, "", ""));
    }
}

} // namespace
