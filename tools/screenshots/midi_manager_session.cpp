/*
 * Drives the MIDI manager through learning one command and photographs it while a second waits to
 * be learned. Virtual inputs take the place of hardware, and an injected message plays the part of
 * the key press. The first command must be learned before the second Learn is clicked, since one
 * message is sent for one waiting row. Any failed step reports through `fail` and returns.
 */
#include "midi_manager_session.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "vesk_midi/virtual_ports.h"
#include "window_driver.h"

namespace screenshots {

namespace {

// Positions among the child items of commandColumn, so these two must follow the order of its
// rows.
constexpr int playRow = 0;
constexpr int stopRow = 2;

// Clicks "Learn" in that row of the manager's command column.
bool ClickLearn(QQuickWindow* manager, int row)
{
    auto* column = manager->findChild<QQuickItem*>(QStringLiteral("commandColumn"));
    // value() gives null for a row out of range, so a missing column, row or button all end as
    // false instead of a crash.
    QQuickItem* rowItem = column ? column->childItems().value(row) : nullptr;
    auto* button = rowItem ? rowItem->findChild<QQuickItem*>(QStringLiteral("learnButton")) : nullptr;
    if (button == nullptr)
        return false;
    // The click needs window coordinates, while the button's size is in its own. For a button of
    // 80 by 24 the point (40, 12) is mapped to the window.
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(manager, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

// Looks the row up afresh on every call, as it is polled; a row that is not there counts as not
// learned.
bool RowLearned(QQuickWindow* manager, int row)
{
    auto* column = manager->findChild<QQuickItem*>(QStringLiteral("commandColumn"));
    QQuickItem* rowItem = column ? column->childItems().value(row) : nullptr;
    return rowItem != nullptr && rowItem->property("learnedCommand").toBool();
}

} // namespace

void OfferVirtualMidiInputs()
{
    vesk_midi::testing::SetVirtualSources({"Stage Keyboard", "Foot Controller"});
}

void RunMidiManagerSession(const SaveScreenFunction& saveScreen, const FailFunction& fail)
{
    const MenuWindow opened = OpenFromMenu("midiCommandsClicked", QStringLiteral("MIDI Manager"), fail);
    QQuickWindow* mainWindow = opened.mainWindow;
    QQuickWindow* manager = opened.window;
    if (manager == nullptr)
        return;
    manager->requestActivate();
    // The window must be active before the click, so activation is waited for first.
    if (!QTest::qWaitForWindowActive(manager) || !ClickLearn(manager, playRow))
        return fail("no Learn button");
    // Note on, channel 1, middle C, on the connected input.
    vesk_midi::testing::InjectMessage(manager->property("sourceIndex").toInt(), 0x90, 60, 100);
    // Runs the event loop until the injected note has reached the row.
    if (!QTest::qWaitFor([manager] { return RowLearned(manager, playRow); }))
        return fail("the Play command was not learned");
    if (!ClickLearn(manager, stopRow))
        return fail("no Learn button");
    // Away from the buttons, so no hover shows.
    QTest::mouseMove(manager, QPoint(manager->width() / 2, manager->height() - 5));
    if (!saveScreen("midi-manager.png"))
        return fail("cannot save midi-manager.png");
    // The click alone proves little, so the window must also disappear.
    if (!window_driver::Click(manager, QStringLiteral("closeButton")) ||
        !QTest::qWaitFor([manager] { return !manager->isVisible(); }))
        return fail("the MIDI manager's Close leaves it open");
    mainWindow->close();
}

} // namespace screenshots
