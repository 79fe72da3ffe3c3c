// Edits the editor refuses, met through the main window as a user meets them: an edit tool opened
// at the playhead (its end equals its start), a change whose end equals its start, and a region's
// edge dropped where the region would no longer lie inside the song. Each says "Edit Failed" and
// changes nothing: Save stays dark, closing would not ask about unsaved edits, Ctrl+S writes no
// version, the undo history is the one before, and the timeline shows the change log.

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/edit_controller.h"
#include "main_window/musical_main_controller.h"
#include "model/edit_model.h"
#include "platform_testing/show_builder.h"
#include "timeline/time_line_names.h"
#include "timeline/time_region_names.h"
#include "tool_window_session.h"
#include "tools/tool_window_names.h"
#include "vesk_core/events.h"
#include "vesk_ui/bar_and_beat_panel_names.h"

using tools_test::ShownDialog;
using tools_test::ToolWindowSession;

namespace BarAndBeatPanelNames = vesk::qt::BarAndBeatPanelNames;
namespace TimeLineNames = vesk::qt::TimeLineNames;
namespace TimeRegionNames = vesk::qt::TimeRegionNames;
namespace ToolWindowNames = vesk::qt::ToolWindowNames;

namespace {

constexpr uint32_t beat = 480;
constexpr uint32_t bar = 4 * beat;

// Song 1 starts on beat 3 of bar 1. Its cut starts on beat 2: it was made when the song still
// began there.
vesk::fixtures::ShowBuilder RefusalShow()
{
    vesk::fixtures::ShowBuilder builder("Lantern Players", "Test Show");
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(6)
        .Start(2 * beat)
        .Event(CL::Cut(beat, 2 * bar, "E1", 0))
        .Event(CL::Vamp(2 * bar, 3 * bar, "E2", 2));
    builder.AddSong("2", "Finale").Meter(0, 4, 4).Tempo(0, 100).Bars(4);
    return builder;
}

// A region of the timeline: where it lies and the edit a click on it selects ("" for none).
struct ShownRegion {
    double x = 0;
    double width = 0;
    std::string selects;
    bool operator==(const ShownRegion&) const = default;
};

void PrintTo(const ShownRegion& region, std::ostream* out)
{
    *out << region.selects << " at " << region.x << " width " << region.width;
}

class RefusedEdit : public testing::Test {
protected:
    RefusedEdit()
        : session_(RefusalShow())
    {
    }

    void SetUp() override
    {
        timeline_ = qvariant_cast<QQuickItem*>(Main().GetQmlObject()->property("timelineControl"));
        ASSERT_NE(timeline_, nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return timeline_->property(TimeLineNames::kBaseWidth).toInt() > 0; }));
        // Two markers made, the second undone, and the log saved with Ctrl+S: a step to undo, one
        // to redo and nothing unsaved.
        Edits().onVeskMakeEvent(CL::Marker(3 * bar, "Verse", "M1"));
        Edits().onVeskMakeEvent(CL::Marker(4 * bar, "Bridge", "M2"));
        Edits().UndoRequested();
        const size_t versions = SavedVersions();
        PressCtrlS();
        ASSERT_EQ(SavedVersions(), versions + 1);
        const std::vector<ShownDialog> shown = tools_test::TakeDialogs();
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_EQ(shown[0].title, "Save Complete");
    }

    vesk::qt::MusicalMainController& Main() { return session_.Main(); }
    vesk::qt::EditController& Edits() { return *Main().GetEditController(); }

    // A stored edit's span and number.
    std::string Stored(const std::string& id)
    {
        const std::shared_ptr<const cmn::VeskEvent> stored = session_.StoredEvent(id);
        return stored ? std::to_string(stored->start()) + ".." + std::to_string(stored->end()) + " x" +
                            std::to_string(stored->int_value())
                      : "none";
    }

    bool Enabled(const char* name)
    {
        const auto* item = Main().GetQmlObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
        return item != nullptr && item->isEnabled();
    }

    // Undo, Redo, Save and Share of the edit bar.
    std::vector<bool> HistoryAndSaveButtons()
    {
        return {Enabled("undo"), Enabled("redo"), Enabled("edit_save"), Enabled("edit_share")};
    }

    bool MenuCanSave()
    {
        const QObject* menu = qvariant_cast<QObject*>(Main().GetQmlObject()->property("menu"));
        return menu != nullptr && menu->property("canSave").toBool();
    }

    size_t SavedVersions() const
    {
        return static_cast<size_t>(std::count_if(
            std::filesystem::directory_iterator(session_.ShowFolder()), std::filesystem::directory_iterator(),
            [](const auto& entry) { return entry.path().extension() == ".logdata"; }));
    }

    void PressCtrlS()
    {
        auto* window = qobject_cast<QQuickWindow*>(Main().GetQmlObject());
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    }

    // The edits lane's regions left to right; only the items of the last build are left.
    std::vector<QQuickItem*> RegionItems() const
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<QQuickItem*> regions;
        auto* lane = qvariant_cast<QQuickItem*>(timeline_->property(TimeLineNames::kEditsBar));
        for (QQuickItem* child : lane->childItems())
            if (child->isVisible() && child->property(TimeRegionNames::kBaseWidth).isValid())
                regions.push_back(child);
        std::sort(regions.begin(), regions.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        return regions;
    }

    // Each region, clicked as the user does, selects its edit.
    std::vector<ShownRegion> ShownRegions()
    {
        std::vector<ShownRegion> shown;
        for (QQuickItem* region : RegionItems()) {
            Edits().GetEditModel()->ClearSelectedEvent();
            QMetaObject::invokeMethod(region, "clicked");
            const cmn::VeskEvent* selected = Edits().GetEditModel()->GetSelectedEvent();
            shown.push_back({region->x(), region->width(), selected ? selected->EventId() : ""});
        }
        return shown;
    }

    // The edit bar's cut button with no selection: the tool opens at the playhead, in and out
    // alike; OK.
    void AddAtThePlayhead()
    {
        auto* button = Main().GetQmlObject()->findChild<QQuickItem*>("edit_cut");
        ASSERT_NE(button, nullptr);
        QMetaObject::invokeMethod(button, "clicked");
        QQuickWindow* window = session_.WaitForWindow("Create Cut");
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(tools_test::Shown(window, BarAndBeatPanelNames::kInBarInput),
                  tools_test::Shown(window, BarAndBeatPanelNames::kOutBarInput));
        ASSERT_EQ(tools_test::Shown(window, BarAndBeatPanelNames::kInBeatInput),
                  tools_test::Shown(window, BarAndBeatPanelNames::kOutBeatInput));
        tools_test::PressOk(window);
    }

    // The vamp's tool: the out position moved onto the in position and a new count; OK.
    void ChangeVampToEndWhereItStarts()
    {
        session_.EditEvent(*session_.StoredEvent("E2"));
        QQuickWindow* window = session_.WaitForWindow("Edit Vamp");
        ASSERT_NE(window, nullptr);
        const auto index = [window](const char* picker) {
            return tools_test::Picker(window, picker)->property(BarAndBeatPanelNames::kCurrentIndex).toInt();
        };
        tools_test::PickBar(window, BarAndBeatPanelNames::kOutBarInput,
                            index(BarAndBeatPanelNames::kInBarInput));
        tools_test::PickBeat(window, BarAndBeatPanelNames::kOutBeatInput,
                             index(BarAndBeatPanelNames::kInBeatInput));
        window->setProperty(ToolWindowNames::kValue, QStringLiteral("4"));
        tools_test::PressOk(window);
    }

    // The cut's right edge dragged two beats on, as its handle reports the drop: the cut keeps
    // its start, which lies before the song.
    void DropTheCutsRightEdge()
    {
        const std::vector<QQuickItem*> regions = RegionItems();
        ASSERT_FALSE(regions.empty());
        QQuickItem* cut = regions.front();
        const double scale = cut->property("viewScale").toDouble();
        const double width = cut->property(TimeRegionNames::kBaseWidth).toDouble() + 2.0 * beat / 25;
        cut->setProperty(TimeRegionNames::kBaseWidth, width);
        const int start = static_cast<int>(cut->x() / scale);
        QMetaObject::invokeMethod(cut, "dragged", Q_ARG(int, start),
                                  Q_ARG(int, start + static_cast<int>(width)), Q_ARG(bool, false),
                                  Q_ARG(bool, true));
    }

    ToolWindowSession session_;
    QQuickItem* timeline_ = nullptr;
};

TEST_F(RefusedEdit, SaysEditFailedAndChangesNothing)
{
    const std::string endNotAfterStart = "The end of the edit must lie after its start.";
    const struct {
        const char* name;
        std::function<void()> refused;
        std::string message;
    } cases[] = {
        {"an add at the playhead", [this] { AddAtThePlayhead(); },
         "The edit could not be made on this song. " + endNotAfterStart},
        {"a change ending where it starts", [this] { ChangeVampToEndWhereItStarts(); },
         "A change to the start or end time could not be completed: " + endNotAfterStart},
        {"a drop outside the song", [this] { DropTheCutsRightEdge(); },
         "The edit could not be completed because: The edit lies outside the song."},
    };
    const std::vector<bool> buttons = HistoryAndSaveButtons();
    ASSERT_EQ(buttons, (std::vector<bool>{true, true, false, true})) << "saved, not shared";
    const std::string cut = Stored("E1");
    const std::string vamp = Stored("E2");
    const std::vector<ShownRegion> regions = ShownRegions();
    ASSERT_EQ(regions.size(), 2u);
    ASSERT_EQ(regions[0].selects, "E1");
    const size_t versions = SavedVersions();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.refused();

        const std::vector<ShownDialog> shown = tools_test::TakeDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Edit Failed");
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(Stored("E1"), cut);
        EXPECT_EQ(Stored("E2"), vamp) << "neither the span nor the count";
        EXPECT_EQ(HistoryAndSaveButtons(), buttons);
        EXPECT_FALSE(MenuCanSave());
        // What the launcher asks before it closes without a question.
        EXPECT_TRUE(Main().IsEditingAllowed());
        EXPECT_FALSE(Main().NeedsSave());
        EXPECT_EQ(ShownRegions(), regions);
        PressCtrlS();
        EXPECT_EQ(SavedVersions(), versions);
        EXPECT_TRUE(tools_test::TakeDialogs().empty());
    }

    // The history is the one before: the second marker to redo, the first to undo, and no more.
    Edits().RedoRequested();
    EXPECT_NE(session_.StoredEvent("M2"), nullptr);
    Edits().UndoRequested();
    Edits().UndoRequested();
    EXPECT_EQ(session_.StoredEvent("M1"), nullptr);
    EXPECT_EQ(HistoryAndSaveButtons(), (std::vector<bool>{false, true, true, true}));
}

} // namespace
