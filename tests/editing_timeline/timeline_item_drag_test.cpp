// Edits dragged with the mouse on the main window's timeline, read back from the change log.

#include <QCoreApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "controller/edit_controller.h"
#include "main_window_fixture.h"
#include "show/show_manager.h"
#include "show_fixture.h"
#include "vesk_core/editor.h"
#include "vesk_core/event_properties.h"
#include "vesk_core/events.h"

namespace vesk::qt {
namespace {

constexpr int kTicksPerUnit = 25;

// Song 1 of the two-song fixture: four bars of 4/4 at 480 ticks a quarter, at view scale 1.0.
class TimelineItemDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_.Open(folder_.Path());
        timeline_ = window_.Item("timeline");
        ASSERT_NE(timeline_, nullptr);
        // The show opens on song 1; its timeline is built on the player's report of the loaded song.
        ASSERT_TRUE(QTest::qWaitFor([this] { return timeline_->property("baseWidth").toInt() > 0; }));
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

    // Presses at `from` (item coordinates), moves right by `distance` pixels in steps, releases,
    // and returns where the item was when it was dropped.
    QRectF Drag(QQuickItem* item, QPointF from, int distance)
    {
        QRectF dropped(item->x(), item->y(), item->width(), item->height());
        const auto track = [item, &dropped] {
            dropped = QRectF(item->x(), item->y(), item->width(), item->height());
        };
        QObject::connect(item, &QQuickItem::xChanged, item, track);
        QObject::connect(item, &QQuickItem::widthChanged, item, track);
        QQuickWindow* window = window_.Window();
        const QPoint start = item->mapToScene(from).toPoint();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, start + QPoint(distance * step / 10, 0));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(distance, 0));
        SettleItems();
        return dropped;
    }

    shell_test::ShowFolder folder_;
    editing_test::MainWindowFixture window_;
    QQuickItem* timeline_ = nullptr;
};

TEST_F(TimelineItemDragTest, ARegionsBodyMovesTheEditAndItsRightEdgeMovesItsEnd)
{
    const std::string id =
        Add([](const std::string& id) { return std::make_unique<CL::Cut>(1920, 3840, id, 0); }, 1920, 66);
    QQuickItem* region = LaneItem("editsBar", "baseWidth");
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->x(), 76);

    const QRectF moved = Drag(region, {region->width() / 2, region->height() / 2}, 40);
    EXPECT_GT(moved.x(), 76 + 20);
    const std::shared_ptr<const cmn::VeskEvent> afterMove = Stored(id);
    ASSERT_NE(afterMove, nullptr);
    EXPECT_EQ(afterMove->abs_time(), static_cast<uint32_t>(moved.x()) * kTicksPerUnit);
    EXPECT_EQ(afterMove->abs_time() + afterMove->GetLengthTicks(),
              static_cast<uint32_t>(moved.right()) * kTicksPerUnit);

    region = LaneItem("editsBar", "baseWidth");
    ASSERT_NE(region, nullptr);
    const double regionX = region->x();
    const QRectF widened = Drag(region, {region->width() - 1, region->height() / 2}, 30);
    EXPECT_EQ(widened.x(), regionX) << "the left edge stays";
    EXPECT_GT(widened.width(), 76 + 10);
    const std::shared_ptr<const cmn::VeskEvent> afterWidening = Stored(id);
    ASSERT_NE(afterWidening, nullptr);
    EXPECT_EQ(afterWidening->abs_time(), afterMove->abs_time());
    EXPECT_EQ(afterWidening->abs_time() + afterWidening->GetLengthTicks(),
              static_cast<uint32_t>(widened.right()) * kTicksPerUnit);
    EXPECT_TRUE(window_.TakeDialogs().empty());
}

TEST_F(TimelineItemDragTest, ACaesuraLandsWhereItsLeftEdgeWasDropped)
{
    const std::string id =
        Add([](const std::string& id) { return std::make_unique<CL::Caesura>(4800, id); }, 4800, 78);
    QQuickItem* caesura = LaneItem("editsBar", "basePosition");
    ASSERT_NE(caesura, nullptr);
    ASSERT_EQ(caesura->x(), 192);

    const double droppedX = Drag(caesura, {caesura->width() / 2, caesura->height() / 2}, -60).x();
    EXPECT_LT(droppedX, 192 - 40);
    ASSERT_NE(Stored(id), nullptr);
    EXPECT_EQ(Stored(id)->abs_time(), static_cast<uint32_t>(static_cast<int>(droppedX) * kTicksPerUnit));
    EXPECT_TRUE(window_.TakeDialogs().empty());
}

TEST_F(TimelineItemDragTest, AnOscCueLandsWhereItsCentreWasDropped)
{
    const std::string id = Add(
        [](const std::string& id) {
            return std::make_unique<CL::Osc>(5760, id, CL::OscProperties("/cue/1/go", ""));
        },
        5760, 83);
    QQuickItem* glyph = LaneItem("effectBar", "enableOsc");
    ASSERT_NE(glyph, nullptr);
    ASSERT_EQ(glyph->x() + glyph->width() / 2, 230);

    const double droppedCentre = Drag(glyph, {glyph->width() / 2, glyph->height() / 2}, 50).center().x();
    EXPECT_GT(droppedCentre, 230 + 30);
    ASSERT_NE(Stored(id), nullptr);
    EXPECT_EQ(Stored(id)->abs_time(), static_cast<uint32_t>(static_cast<int>(droppedCentre) * kTicksPerUnit));
    EXPECT_TRUE(window_.TakeDialogs().empty());
}

} // namespace
} // namespace vesk::qt
