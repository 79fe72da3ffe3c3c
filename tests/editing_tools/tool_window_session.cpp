/*
 * Drives the main window and its edit tools for the tests by raising signals, setting picker
 * properties and clicking OK, then reads the result from the player's change log. A session writes
 * the show to a temporary folder and builds the main controller over it, while the free functions
 * act on a window that WaitForWindow returned. A failed ASSERT in a helper leaves only that
 * helper, so the calling test runs on unless it checks for itself.
 */
#include "tool_window_session.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "factory/quenta_player_factory.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "vesk_core/editor.h"
#include "vesk_core/events.h"
#include "vesk_osc/OscSettings.h"
#include "vesk_ui/bar_and_beat_panel_names.h"

namespace tools_test {

namespace BarAndBeatPanelNames = vesk::qt::BarAndBeatPanelNames;

namespace {

vesk::ProductConstants Quiet(ToolWindowSession::Osc osc)
{
    vesk::ProductConstants constants = vesk::qt::QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    constants.oscEnable = osc == ToolWindowSession::Osc::On;
    return constants;
}

QQuickItem* FindOkButton(QQuickWindow* window)
{
    // The text alone does not decide: the item must also be visible and marked as the default
    // button.
    for (QQuickItem* item : window->findChildren<QQuickItem*>())
        if (item->isVisible() && item->property("text").toString() == QStringLiteral("OK") &&
            item->property("isDefault").toBool())
            return item;
    return nullptr;
}

} // namespace

ToolWindowSession::ToolWindowSession(const vesk::fixtures::ShowBuilder& builder, Osc osc)
    : factory_(Quiet(osc))
{
    // The settings file must be in the player folder before the controller is built below. A
    // constructor cannot use ASSERT, which returns from the function, hence the EXPECT.
    if (osc == Osc::On) {
        const QString settings = QDir(factory_.GetPlayerFolder()).filePath(vesk::osc::OscSettings::FileName);
        EXPECT_TRUE(vesk::osc::OscSettings(false, 9123).Save(settings.toStdString()));
    }
    builder.WriteTo(show_.Path());
    main_ = std::make_unique<vesk::qt::MusicalMainController>(engine_.Get(), &factory_,
                                                              QString::fromStdString(show_.Path()));
}

ToolWindowSession::~ToolWindowSession()
{
    // The controller goes first, while the engine, factory and show folder still exist. Objects
    // left to deleteLater are then destroyed here, as no event loop may run again before the
    // engine goes.
    main_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Interface& ToolWindowSession::Player()
{
    return *main_->GetPlayer();
}

void ToolWindowSession::PressToolButton(const char* signal, int start)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(main_->GetQmlObject(), signal, Q_ARG(int, start))) << signal;
}

void ToolWindowSession::PressToolButton(const char* signal, int start, int end)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(main_->GetQmlObject(), signal, Q_ARG(int, start), Q_ARG(int, end)))
        << signal;
}

void ToolWindowSession::EditEvent(const cmn::VeskEvent& event)
{
    // The controller gets a writable copy, which this function holds until the call returns; the
    // caller's event is not handed over.
    const std::shared_ptr<cmn::VeskEvent> copy = CL::CopyVeskEvent(event);
    main_->onEditButton(copy.get());
}

QQuickWindow* ToolWindowSession::WaitForWindow(const QString& title) const
{
    QQuickWindow* found = nullptr;
    // A window that never shows leaves `found` null, which the caller checks.
    (void)QTest::qWaitFor([&] {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->title() == title)
                found = qobject_cast<QQuickWindow*>(window);
        return found != nullptr;
    });
    return found;
}

std::shared_ptr<const cmn::VeskEvent> ToolWindowSession::StoredEvent(const std::string& eventId)
{
    const auto events = Player().GetChangeLogEditor()->GetEventsByEventId();
    const auto found = events.find(eventId);
    // The returned shared pointer keeps the event alive after the local map is gone.
    return found == events.end() ? nullptr : found->second;
}

QObject* Picker(QQuickWindow* window, const char* name)
{
    return window->findChild<QObject*>(QString::fromLatin1(name));
}

void PickBar(QQuickWindow* window, const char* picker, int row)
{
    QObject* box = Picker(window, picker);
    ASSERT_NE(box, nullptr) << picker;
    // Setting the index from code does not count as a user's choice, so activated is raised by
    // hand. The index comes first so that a handler finds the new row current.
    box->setProperty(BarAndBeatPanelNames::kCurrentIndex, row);
    ASSERT_TRUE(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, row)));
}

void PickBeat(QQuickWindow* window, const char* picker, int index)
{
    QObject* box = Picker(window, picker);
    ASSERT_NE(box, nullptr) << picker;
    box->setProperty(BarAndBeatPanelNames::kCurrentIndex, index);
}

QString Shown(QQuickWindow* window, const char* picker)
{
    QObject* box = Picker(window, picker);
    return box ? box->property(BarAndBeatPanelNames::kDisplayText).toString() : QString();
}

void PressOk(QQuickWindow* window)
{
    QQuickItem* ok = FindOkButton(window);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The mouse click takes window coordinates, so the button's centre is mapped from the item to
    // the scene.
    const QPointF centre = ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
}

} // namespace tools_test
