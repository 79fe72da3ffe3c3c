// Every dialog and tool window of the program, loaded from its real QML document, closes with
// Escape and with its own Close or Cancel button; with a combo box's list open, Escape closes the
// list first. Every QML warning fails the test.

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output_paths/output_paths_manager_controller.h"
#include "window_engine.h"

namespace {

// Runs a table of QML windows through the ways a user dismisses them. Each row carries a factory
// that builds its window on the engine of the running test and returns it together with its owner,
// so the window lives as long as the row's OpenedWindow. The tests show the window, send it key
// and mouse events through QTest and wait for it to turn invisible. The second test does so with a
// combo box's popup open and checks that two Escapes act one after the other.
const QString musicalUi = QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/");
const QString veskUi = QStringLiteral("qrc:/qt/qml/com/veskworks/vesk_ui/qml/");

// A window and whatever keeps it alive.
struct OpenedWindow {
    // For a plain document this is the window itself; for the output paths it is the controller,
    // from which the pointer below is only borrowed.
    std::shared_ptr<QObject> owner;
    QQuickWindow* window = nullptr;
};

using WindowFactory = std::function<OpenedWindow(QQmlEngine*)>;

WindowFactory Document(const QString& url)
{
    // The URL is captured by value, because the factory is kept in a static table and runs after
    // the argument is gone.
    return [url](QQmlEngine* engine) {
        QQmlComponent component(engine, QUrl(url));
        std::shared_ptr<QObject> object(component.create());
        // A document that fails to load prints the component's errors here. The cast then gives
        // null, as it does for a root object that is no window, and the caller's assertion ends
        // the test.
        EXPECT_NE(object, nullptr) << component.errorString().toStdString();
        return OpenedWindow{object, qobject_cast<QQuickWindow*>(object.get())};
    };
}

// The output-paths window closes through its controller.
OpenedWindow OutputPaths(QQmlEngine* engine)
{
    auto controller = std::make_shared<vesk::qt::OutputPathsManagerController>(
        std::map<std::string, CL::OutputPath>{}, engine, nullptr);
    return OpenedWindow{controller, qobject_cast<QQuickWindow*>(controller->GetQmlObject())};
}

struct Case {
    const char* name;
    WindowFactory open;
    // The text of the window's own button that closes it.
    const char* button;
};

const std::vector<Case>& Cases()
{
    // Built on the first call, which comes from a test body, when the URL prefixes of this file
    // are already initialised.
    static const std::vector<Case> cases = {
        {"MIDI manager", Document(musicalUi + "MidiManager.qml"), "Close"},
        {"Event Log Manager", Document(musicalUi + "ChangelogManagerWindow.qml"), "Close"},
        {"audio manager", Document(musicalUi + "AudioManager.qml"), "Cancel"},
        {"OSC manager", Document(musicalUi + "OscManager.qml"), "Cancel"},
        {"network destination", Document(musicalUi + "NetworkEditWindow.qml"), "Cancel"},
        {"output paths", &OutputPaths, "Close"},
        {"output path tool", Document(musicalUi + "OutputPathTool.qml"), "Cancel"},
        {"marker tool", Document(musicalUi + "MarkerTool.qml"), "Cancel"},
        {"caesura tool", Document(musicalUi + "CaesuraTool.qml"), "Cancel"},
        {"click tool", Document(musicalUi + "ClickTool.qml"), "Cancel"},
        {"OSC tool", Document(musicalUi + "OscTool.qml"), "Cancel"},
        {"vamp tool", Document(musicalUi + "VampTool.qml"), "Cancel"},
        {"acknowledgements", Document(veskUi + "AcknowledgementsWindow.qml"), "Close"},
        {"message", Document(veskUi + "FlatDialogWindow.qml"), "OK"},
    };
    return cases;
}

// The visible button of that text, depth first.
QQuickItem* ButtonOf(QQuickItem* item, const QString& text)
{
    for (QQuickItem* child : item->childItems()) {
        // The class is matched by name, as Qt declares it only in a private header. An item that
        // does not match is still searched inside, and null means that no visible button has the
        // text.
        if (child->isVisible() && child->inherits("QQuickAbstractButton") && child->property("text") == text)
            return child;
        if (QQuickItem* found = ButtonOf(child, text))
            return found;
    }
    return nullptr;
}

bool Show(QQuickWindow* window)
{
    // Waits for activation and not just for the window to appear, since Qt Quick gives items
    // active focus only in an active window.
    window->setVisible(true);
    window->requestActivate();
    return QTest::qWaitForWindowActive(window);
}

TEST(WindowCloseKeys, EveryDialogAndToolWindowClosesWithEscapeAndWithItsOwnButton)
{
    vesk::shell_test::WindowEngine engine;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const OpenedWindow opened = c.open(engine.Get());
        QQuickWindow* window = opened.window;
        ASSERT_NE(window, nullptr);

        ASSERT_TRUE(Show(window));
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }));

        // The same window is shown a second time, so closing it with Escape must hide it and not
        // destroy it.
        ASSERT_TRUE(Show(window));
        QQuickItem* button = ButtonOf(window->contentItem(), QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        // Scene coordinates are the window's own here: a button of 80 by 30 at (300, 200) is
        // clicked at (340, 215).
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }));
    }
}

TEST(WindowCloseKeys, EscapeClosesAnOpenListFirstAndThenTheWindow)
{
    struct ListCase {
        const char* name;
        QString url;
        const char* comboBox;
    };
    const ListCase cases[] = {
        {"marker tool's bar picker", musicalUi + "MarkerTool.qml", "inBarInput"},
        {"MIDI manager's input chooser", musicalUi + "MidiManager.qml", "sourceBox"},
    };
    vesk::shell_test::WindowEngine engine;
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenedWindow opened = Document(c.url)(engine.Get());
        QQuickWindow* window = opened.window;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Show(window));
        QObject* box = window->findChild<QObject*>(QString::fromLatin1(c.comboBox));
        ASSERT_NE(box, nullptr);
        // The named object wraps the real control, whose popup is the list. Either cast gives null
        // when the property is missing or holds another type.
        auto* combo = qvariant_cast<QQuickItem*>(box->property("comboControl"));
        ASSERT_NE(combo, nullptr);
        auto* list = qvariant_cast<QObject*>(combo->property("popup"));
        ASSERT_NE(list, nullptr);
        const QPointF centre = combo->mapToScene(QPointF(combo->width() / 2, combo->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // A popup counts as opened only once its enter transition is over, so the Escape below
        // meets a list that is fully open.
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->property("opened").toBool(); }));

        QTest::keyClick(window, Qt::Key_Escape);
        // The popup stays visible through its exit transition, so this waits until it is gone. Had
        // the same Escape reached the window too, the next check would fail.
        EXPECT_TRUE(QTest::qWaitFor([list] { return !list->property("visible").toBool(); }));
        EXPECT_TRUE(window->isVisible());
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }));
    }
}

} // namespace
