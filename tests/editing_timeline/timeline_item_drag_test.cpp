// Edits dragged with the mouse on the main window's timeline, read back from the change log.

#include <QCoreApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controller/edit_controller.h"
#include "main_window_fixture.h"
#include "message_log.h"
#include "show/show_manager.h"
#include "show_fixture.h"
#include "timeline/time_line_glyph_names.h"
#include "timeline/time_line_names.h"
#include "timeline/time_region_names.h"
#include "timeline/vesk_event_item_names.h"
#include "vesk_core/change_log.h"
#include "vesk_core/editor.h"
#include "vesk_core/event_properties.h"
#include "vesk_core/events.h"

namespace vesk::qt {
namespace {

constexpr int kTicksPerUnit = 25;
constexpr uint32_t kBeatTicks = 480;
constexpr uint32_t kSongEnd = 7680;
// A first mouse move this far starts a drag.
constexpr int kPastThreshold = 20;

// The beat of song 1 nearest to a position in pixels (whole units, as the drop reports it), held
// inside the song; at equal distances the earlier one.
uint32_t NearestBeat(double x)
{
    const int tick = static_cast<int>(x) * kTicksPerUnit;
    const int beat = static_cast<int>(kBeatTicks);
    const int nearest = (tick + beat / 2 - 1) / beat * beat;
    return static_cast<uint32_t>(std::clamp(nearest, 0, static_cast<int>(kSongEnd)));
}

// Song 1 of the two-song fixture: four bars of 4/4 at 480 ticks a quarter, at view scale 1.0.
class TimelineItemDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_.Open(folder_.Path());
        timeline_ = window_.Item("timeline");
        ASSERT_NE(timeline_, nullptr);
        // The show opens on song 1; its timeline is built on the player's report of the loaded song.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return timeline_->property(TimeLineNames::kBaseWidth).toInt() > 0; }));
    }

    // Adds the event through the edit panel's path and returns its id.
    std::string Add(const std::function<std::unique_ptr<cmn::VeskEvent>(const std::string&)>& make,
                    uint32_t tick, uint8_t code)
    {
        const std::string id = Editor().GetSuggestedEventIdAtTick(tick, code);
        window_.Controller().GetEditController()->onVeskMakeEvent(*make(id));
        SettleItems();
        return id;
    }

    // The items of the last build are the only ones left.
    static void SettleItems()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CL::Editor& Editor() { return *window_.Controller().GetShowManager()->GetChangeLogEditor(); }

    // The change log the first save wrote (version 1.1), or empty.
    std::string SavedLog() const
    {
        const std::string version = "-1.1.logdata";
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.size() > version.size() && name.ends_with(version))
                return entry.path().string();
        }
        return {};
    }

    std::shared_ptr<const cmn::VeskEvent> Stored(const std::string& id)
    {
        const auto events = Editor().GetEventsByEventId();
        const auto found = events.find(id);
        return found == events.end() ? nullptr : found->second;
    }

    // The item of the lane at that x (in pixels of the lane) whose property `marker` exists.
    QQuickItem* LaneItem(const char* lane, const char* marker) const
    {
        auto* laneItem = qvariant_cast<QQuickItem*>(timeline_->property(lane));
        for (QQuickItem* child : laneItem->childItems()) {
            if (child->property(marker).isValid())
                return child;
        }
        return nullptr;
    }

    // Presses at `from` (item coordinates), moves past the drag threshold, then by `distance`
    // pixels in steps, releases, and returns where the item was when it was dropped: `distance`
    // pixels from where it was, as the drag counts from where it started.
    QRectF Drag(QQuickItem* item, QPointF from, int distance)
    {
        QRectF dropped(item->x(), item->y(), item->width(), item->height());
        const auto track = [item, &dropped] {
            dropped = QRectF(item->x(), item->y(), item->width(), item->height());
        };
        QObject::connect(item, &QQuickItem::xChanged, item, track);
        QObject::connect(item, &QQuickItem::widthChanged, item, track);
        QQuickWindow* window = window_.Window();
        const QPoint pressed = item->mapToScene(from).toPoint();
        const QPoint started = pressed + QPoint(distance < 0 ? -kPastThreshold : kPastThreshold, 0);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, pressed);
        QTest::mouseMove(window, started);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, started + QPoint(distance * step / 10, 0));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, started + QPoint(distance, 0));
        SettleItems();
        return dropped;
    }

    shell_test::ShowFolder folder_;
    editing_test::MainWindowFixture window_;
    QQuickItem* timeline_ = nullptr;
};

TEST_F(TimelineItemDragTest, ARegionsBodyMovesItOntoTheBeatsAndItsRightEdgeMovesItsEnd)
{
    const std::string id =
        Add([](const std::string& id) { return std::make_unique<CL::Cut>(1920, 3840, id, 0); }, 1920, 66);
    QQuickItem* region = LaneItem(TimeLineNames::kEditsBar, TimeRegionNames::kBaseWidth);
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->x(), 76);

    const QRectF moved = Drag(region, {region->width() / 2, region->height() / 2}, 40);
    EXPECT_GT(moved.x(), 76 + 20);
    const std::shared_ptr<const cmn::VeskEvent> afterMove = Stored(id);
    ASSERT_NE(afterMove, nullptr);
    EXPECT_EQ(afterMove->abs_time(), NearestBeat(moved.x()));
    EXPECT_EQ(afterMove->GetLengthTicks(), 4 * kBeatTicks) << "four beats before, four beats after";
    // The timeline shows the edit where the change log has it.
    region = LaneItem(TimeLineNames::kEditsBar, TimeRegionNames::kBaseWidth);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->x(), afterMove->abs_time() / kTicksPerUnit);

    const double regionX = region->x();
    const QRectF widened = Drag(region, {region->width() - 1, region->height() / 2}, 30);
    EXPECT_EQ(widened.x(), regionX) << "the left edge stays";
    const std::shared_ptr<const cmn::VeskEvent> afterWidening = Stored(id);
    ASSERT_NE(afterWidening, nullptr);
    EXPECT_EQ(afterWidening->abs_time(), afterMove->abs_time());
    EXPECT_EQ(afterWidening->abs_time() + afterWidening->GetLengthTicks(), NearestBeat(widened.right()));
    EXPECT_TRUE(window_.TakeDialogs().empty());
}

TEST_F(TimelineItemDragTest, DropsLandOnBeatsInsideTheSongAndAreSavedSo)
{
    const std::string id =
        Add([](const std::string& id) { return std::make_unique<CL::Cut>(1920, 3840, id, 0); }, 1920, 66);
    struct Case {
        const char* name;
        int toX; // where the region's left edge is dragged, in pixels of the lane
        uint32_t start;
    };
    const Case cases[] = {
        {"near a beat", 89, 2400},          // tick 2225: the beat at 2400 is nearer than 1920
        {"at a bar line", 230, 5760},       // tick 5750, ten ticks before bar 4
        {"past the song's end", 400, 5760}, // the last four beats
        {"before the song's start", -40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* region = LaneItem(TimeLineNames::kEditsBar, TimeRegionNames::kBaseWidth);
        ASSERT_NE(region, nullptr);
        Drag(region, {region->width() / 2, region->height() / 2}, c.toX - static_cast<int>(region->x()));
        const std::shared_ptr<const cmn::VeskEvent> stored = Stored(id);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->abs_time(), c.start);
        EXPECT_EQ(stored->abs_time() + stored->GetLengthTicks(), c.start + 4 * kBeatTicks);
    }

    window_.Click("edit_save");
    window_.TakeDialogs();
    const std::string saved = SavedLog();
    ASSERT_FALSE(saved.empty());
    std::vector<std::pair<uint32_t, uint32_t>> cuts;
    CL::ChangeLog(saved).GetSongLog("1").ForEachEvent([&cuts](const cmn::VeskEvent& event) {
        if (event.code() == CL::Cut::evt_code)
            cuts.emplace_back(event.start(), event.end());
    });
    EXPECT_EQ(cuts, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 4 * kBeatTicks}}));
}

TEST_F(TimelineItemDragTest, ACaesuraLandsOnTheBeatNearestWhereItsLeftEdgeWasDropped)
{
    const std::string id =
        Add([](const std::string& id) { return std::make_unique<CL::Caesura>(4800, id); }, 4800, 78);
    QQuickItem* caesura = LaneItem(TimeLineNames::kEditsBar, VeskEventItemNames::kBasePosition);
    ASSERT_NE(caesura, nullptr);
    ASSERT_EQ(caesura->x(), 192);

    const qml_test::MessageLog console;
    const double droppedX = Drag(caesura, {caesura->width() / 2, caesura->height() / 2}, -60).x();
    EXPECT_LT(droppedX, 192 - 40);
    EXPECT_TRUE(console.HasLine(QStringLiteral("caesura control.x = %1").arg(droppedX)));
    ASSERT_NE(Stored(id), nullptr);
    EXPECT_EQ(Stored(id)->abs_time(), NearestBeat(droppedX));
    EXPECT_TRUE(window_.TakeDialogs().empty());
}

TEST_F(TimelineItemDragTest, AnOscCueLandsOnTheBeatNearestWhereItsCentreWasDropped)
{
    const std::string id = Add(
        [](const std::string& id) {
            return std::make_unique<CL::Osc>(5760, id, CL::OscProperties("/cue/1/go", ""));
        },
        5760, 83);
    QQuickItem* glyph = LaneItem(TimeLineNames::kEffectBar, TimeLineGlyphNames::kEnableOsc);
    ASSERT_NE(glyph, nullptr);
    ASSERT_EQ(glyph->x() + glyph->width() / 2, 230);

    const double droppedCentre = Drag(glyph, {glyph->width() / 2, glyph->height() / 2}, 50).center().x();
    EXPECT_GT(droppedCentre, 230 + 30);
    ASSERT_NE(Stored(id), nullptr);
    EXPECT_EQ(Stored(id)->abs_time(), NearestBeat(droppedCentre));
    EXPECT_TRUE(window_.TakeDialogs().empty());
}

} // namespace
} // namespace vesk::qt
