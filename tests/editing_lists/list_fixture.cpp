/*
 * Builds the small show that the list tests run on, opens it through the player, the show manager
 * and an edit model, and puts one QML list in a real window for synthetic mouse input. Tests call
 * Place first, since ClickRow needs its window and works in that list's coordinates. RecordRows
 * and FailNotification hook into the process-wide callback dispatcher, and the destructor takes
 * those hooks out again.
 */
#include "list_fixture.h"

#include <QQmlComponent>
#include <QTest>

#include <stdexcept>

#include "interface.h"
#include "model/edit_model.h"
#include "show/show_manager.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/events.h"

namespace vesk::lists_test {

fixtures::ShowBuilder ListShow()
{
    fixtures::ShowBuilder show("Lantern Players", "List Show");
    show.Network({.name = "Lights", .id = "n1"});
    // The songs go in as 10, 2, 1, so a list that shows 1, 2, 10 must have sorted them, and by
    // number: as text the order would be 1, 10, 2.
    show.AddSong("10", "Finale").Meter(0, 4, 4).Tempo(0, 120).Bars(8);
    show.AddSong("2", "Duet").Meter(0, 4, 4).Tempo(0, 120).Bars(8).Attacca(1);
    // The markers are added at ticks 0, 3840 and 1920, out of order on purpose of the sort checks.
    // A bar is 4 * 480 = 1920 ticks, so they fall on bars 1, 3 and 2.
    show.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(8)
        .Event(CL::Marker(0, "Top", "m0"))
        .Event(CL::Marker(3840, "Chorus", "m2"))
        .Event(CL::Marker(1920, "Verse", "m1"))
        .Event(CL::Transpose(0, 1920, "t1", -2))
        .Event(CL::Vamp(1920, 3840, "v1", 0))
        .Event(CL::TempoScale(1920, 3840, "s1", 0.95))
        .Event(CL::Repeat(3840, 5760, "r1", 3))
        .Event(CL::Caesura(5760, "c1"))
        .Event(CL::Fermata(7680, 9600, "f1", 0))
        .Event(CL::Osc(9600, "o1", CL::OscProperties("/vesk/sfx/Thunder/play 1", "n1")));
    return show;
}

ListFixture::ListFixture(const fixtures::ShowBuilder& show)
    : folder_(show)
    , player_(shell_test::OpenProductInterface(folder_.Path(), settings_.Path()))
    , showManager_(std::make_shared<ShowManager>(player_))
{
    player_->LoadSong("1");
    editModel_ = std::make_unique<qt::EditModel>(showManager_, true);
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

ListFixture::~ListFixture()
{
    // The dispatcher outlives the fixture and its callbacks hold raw pointers into recordedRows_,
    // so they must go before the vectors do.
    for (const auto& rows : recordedRows_)
        notify::callbackDispatcher.RemoveCallbacksForTarget(rows.get());
    window_.reset();
    showManager_->Shutdown();
}

QQuickItem* ListFixture::Place(const char* type)
{
    QQmlComponent component(&engine_);
    component.setData(QByteArray("import QtQuick\nimport com.veskworks.musical_ui\n"
                                 "Window { width: 600; height: 400\n") +
                          type + " { objectName: \"list\"; anchors.fill: parent } }",
                      QUrl());
    EXPECT_TRUE(component.isReady()) << qPrintable(component.errorString());
    // Replacing the window destroys the earlier one, so a list pointer from a previous Place call
    // dangles after this.
    window_.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window_)
        return nullptr;
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    return window_->findChild<QQuickItem*>(QStringLiteral("list"));
}

void ListFixture::ClickRow(QQuickItem* list, int row, double x, bool doubleClick)
{
    const double headerHeight = list->property("headerRowHeight").toDouble() + 2;
    const double rowHeight = list->property("itemRowHeight").toDouble();
    // The half row aims at the middle of the row: with rows 20 high, row 2 is hit 50 below the
    // header.
    const QPoint at = list->mapToScene(QPointF(x, headerHeight + rowHeight * (row + 0.5))).toPoint();
    if (doubleClick)
        QTest::mouseDClick(window_.get(), Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, at);
}

void ListFixture::FailNotification(const std::string& notificationName, const std::string& reason)
{
    // The recorded vector doubles as the target of the throwing callback, so the destructor's loop
    // removes that one too.
    std::vector<int>& target = RecordRows(notificationName);
    notify::callbackDispatcher.AddCallback(&target, notificationName,
                                           [reason](void*) { throw std::runtime_error(reason); });
}

std::vector<int>& ListFixture::RecordRows(const std::string& notificationName)
{
    // The vector sits behind its own pointer because the callback and the caller keep its address,
    // which must hold when recordedRows_ grows.
    recordedRows_.push_back(std::make_unique<std::vector<int>>());
    std::vector<int>* rows = recordedRows_.back().get();
    // The payload is cast unchecked, so the notification name must be one that sends a pointer to
    // an int.
    notify::callbackDispatcher.AddCallback(
        rows, notificationName, [rows](void* payload) { rows->push_back(*static_cast<int*>(payload)); });
    return *rows;
}

} // namespace vesk::lists_test
