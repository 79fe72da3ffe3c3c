// The program as built, over a copy of the demo show on a private virtual screen with Qt Quick's
// default renderer: starting, opening the menu and a sub-menu, showing the score, and closing
// write no QML or scene-graph warning. The session runs inside the program's own event loop,
// scheduled from a start-up routine, as the application object creates the Qt application itself.

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/quenta_app.h"
#include "message_log.h"
#include "platform_testing/program_data_home.h"
#include "virtual_screen.h"
#include "window_driver.h"

namespace {

const std::string kShowFolderName = "Lantern Players-The Lantern Fair";
constexpr int kSessionFailed = 2;

std::string failure;

void Fail(const std::string& why)
{
    failure = why;
    QCoreApplication::exit(kSessionFailed);
}

// Asks for a frame and waits until the window has drawn it. The render thread's signal reaches
// the GUI thread queued, possibly after the wait: the flag outlives the call.
bool DrawFrame(QQuickWindow* window)
{
    const auto drawn = std::make_shared<bool>(false);
    const QMetaObject::Connection connection =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [drawn] { *drawn = true; });
    window->update();
    const bool done = QTest::qWaitFor([&drawn] { return *drawn; }, window_driver::kPatienceMs);
    QObject::disconnect(connection);
    return done;
}

bool WaitOpened(QObject* popup)
{
    return QTest::qWaitFor([popup] { return popup->property("opened").toBool(); },
                           window_driver::kPatienceMs);
}

// The user answers the greeting, opens the menu and its File sub-menu, closes the menu, shows the
// score and closes the window, each step drawn.
void UseTheMenu()
{
    if (!window_driver::DismissMessages())
        return Fail("a start-up message stays on screen");
    QQuickWindow* window = window_driver::FindWindow(QStringLiteral("Quenta - "));
    if (window == nullptr || !DrawFrame(window))
        return Fail("no main window drawn");
    auto* menu = window->findChild<QObject*>(QStringLiteral("menuPopup"));
    if (menu == nullptr || !window_driver::Click(window, QStringLiteral("menuIcon")) || !WaitOpened(menu) ||
        !DrawFrame(window))
        return Fail("the menu did not open");
    QQuickItem* fileRow = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, fileRow), Q_ARG(int, 0));
    auto* fileMenu = fileRow != nullptr ? qvariant_cast<QObject*>(fileRow->property("subMenu")) : nullptr;
    if (fileMenu == nullptr)
        return Fail("the menu has no File sub-menu");
    QMetaObject::invokeMethod(fileMenu, "open");
    if (!WaitOpened(fileMenu) || !DrawFrame(window))
        return Fail("the File sub-menu did not open");
    QMetaObject::invokeMethod(menu, "close");
    if (!QTest::qWaitFor([menu] { return !menu->property("visible").toBool(); },
                         window_driver::kPatienceMs) ||
        !DrawFrame(window))
        return Fail("the menu did not close");
    auto* page = window->findChild<QQuickItem*>(QStringLiteral("leftPage"));
    if (page == nullptr || !window_driver::Click(window, QStringLiteral("scoreTab")) ||
        !QTest::qWaitFor([page] { return page->width() > 0; }, window_driver::kPatienceMs) ||
        !DrawFrame(window))
        return Fail("the score did not show its first page");
    window->close();
}

void ScheduleSession()
{
    QTimer::singleShot(0, &UseTheMenu);
}

TEST(ProgramConsole, StartMenuAndCloseWriteNoQmlOrSceneGraphWarning)
{
    const vesk::fixtures::VirtualScreen screen;
    if (!screen.Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(screen.Running()) << "the private X server named no display";
    // The renderer the program draws with by default, where textures have their own settings.
    unsetenv("QT_QUICK_BACKEND");
    const vesk::fixtures::ProgramDataHome home(VESK_DEMO_SHOW_DIR, kShowFolderName);
    const vesk::qml_test::MessageLog log;

    qAddPreRoutine(&ScheduleSession);
    int argc = 1;
    char name[] = "quenta2";
    char* argv[] = {name, nullptr};
    int status = -1;
    {
        vesk::qt::QuentaApp program(argc, argv);
        status = program.ExitStatus();
    }
    EXPECT_EQ(status, 0) << failure;
    const QStringList warnings = log.QmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
