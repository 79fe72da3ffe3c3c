/*
 * Checks the message, notice, input and about windows together with the controllers that own them,
 * using real QML windows. A controller opens its window when it is built, unless the settings
 * suppress a named notice, and the window goes when the controller does. A queue takes over
 * message controllers: during start-up it shows them one after the other, later a new one replaces
 * the one on screen. Windows are deleted through the event loop, so the tests first check what is
 * visible and then wait for the object to disappear.
 */
#include "dialogs/about_window_controller.h"
#include "dialogs/dialog_controller.h"
#include "dialogs/dialog_queue.h"
#include "dialogs/dialog_type.h"
#include "dialogs/input_dialog_controller.h"
#include "settings/app_settings.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace vesk::qt;
using vesk::AppSettings;

class DialogsTest : public ::testing::Test {
protected:
    DialogsTest()
    {
        // The QML modules lie in the resources under this path, and it must be known before the
        // first window is loaded.
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        settings_ = std::make_shared<AppSettings>(
            std::make_unique<QSettings>(folder_.filePath(AppSettings::fileName), QSettings::IniFormat));
    }

    // Built without settings or a name, so it has no check box and no stored flag can suppress it.
    std::unique_ptr<DialogController> Message(const std::string& text, int type = errorDialogType)
    {
        return std::make_unique<DialogController>(text, "Title", type, nullptr, &engine_);
    }

    // Shows the check box and looks up its name in the shared settings. A flag stored by one
    // notice therefore affects each later one of that name.
    std::unique_ptr<DialogController> Notice(const std::string& name)
    {
        return std::make_unique<DialogController>("Notice", "Title", informationDialogType, nullptr, &engine_,
                                                  settings_, true, name);
    }

    // Gives null for a missing dialog and for one whose QML object is not a window, so OnScreen
    // can be asked about a suppressed notice.
    static QQuickWindow* WindowOf(const DialogController* dialog)
    {
        return dialog ? qobject_cast<QQuickWindow*>(dialog->GetQmlObject()) : nullptr;
    }

    static bool OnScreen(const DialogController* dialog)
    {
        QQuickWindow* window = WindowOf(dialog);
        return window && window->isVisible();
    }

    // Needs a dialog that has a window; the pointer is used without a check.
    static std::string Text(const DialogController* dialog)
    {
        return WindowOf(dialog)->property("text").toString().toStdString();
    }

    // The key only counts once the window is active, hence the wait. If that fails, the assertion
    // leaves just this helper, and the calling test goes on.
    static void PressOk(QQuickWindow* window)
    {
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Return);
    }

    // The queue's start-up ends once the event loop has run with no dialog open.
    static std::unique_ptr<DialogQueue> RunningQueue()
    {
        // Nothing may be shown before the events are processed, or the queue would still be in
        // start-up and would line messages up instead of replacing them.
        auto queue = std::make_unique<DialogQueue>();
        QCoreApplication::processEvents();
        return queue;
    }

    QQmlEngine engine_;
    // Declared before the settings, so the folder is still there when they are destroyed and write
    // what is pending.
    QTemporaryDir folder_;
    std::shared_ptr<AppSettings> settings_;
};

TEST_F(DialogsTest, TypeTexts)
{
    // Only 0 and 1 have texts of their own; every other number here, including the negative one,
    // becomes "info".
    const std::pair<int, const char*> cases[] = {
        {0, "error"}, {1, "warning"}, {2, "info"}, {3, "info"}, {-1, "info"}};
    for (const auto& [type, text] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(DialogTypeText(type), text);
        // The window has to receive the same text, since it gets the type as a word and not as a
        // number.
        auto dialog = Message("m", type);
        EXPECT_EQ(WindowOf(dialog.get())->property("type").toString(), text);
    }
}

TEST_F(DialogsTest, MessageWindowShowsTitleAndText)
{
    auto dialog = std::make_unique<DialogController>("The disk is full.", "Save Failed", errorDialogType,
                                                     nullptr, &engine_);
    ASSERT_TRUE(OnScreen(dialog.get()));
    EXPECT_EQ(WindowOf(dialog.get())->property("title").toString(), "Save Failed");
    EXPECT_EQ(Text(dialog.get()), "The disk is full.");
    EXPECT_FALSE(WindowOf(dialog.get())->property("showCheckbox").toBool());
}

TEST_F(DialogsTest, AfterStartUpANewMessageReplacesTheOneOnScreen)
{
    auto queue = RunningQueue();
    queue->Show(Message("first"));
    // A guarded pointer, which becomes null when the window is deleted. The queue owns the
    // controller, so a plain pointer could not be tested later.
    QPointer<QQuickWindow> first = WindowOf(queue->Current());
    queue->Show(Message("second"));
    EXPECT_EQ(Text(queue->Current()), "second");
    EXPECT_TRUE(OnScreen(queue->Current()));
    EXPECT_EQ(queue->PendingCount(), 0u);
    // Replacing hides the old window at once but deletes it later: it must still exist here, and
    // be gone after the event loop has run.
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 5000);
}

TEST_F(DialogsTest, StartUpMessagesAreShownOneAfterTheOther)
{
    // Built directly, without running the event loop, so the queue is still in start-up when the
    // messages arrive.
    DialogQueue queue;
    queue.Show(Message("Show could not be loaded"));
    queue.Show(Message("Upgrade to Edit", informationDialogType));
    queue.Show(Message("Error Setting Audio"));
    EXPECT_EQ(Text(queue.Current()), "Show could not be loaded");
    // The message on screen is not counted as pending: of three, two are waiting.
    EXPECT_EQ(queue.PendingCount(), 2u);

    for (const char* next : {"Upgrade to Edit", "Error Setting Audio"}) {
        SCOPED_TRACE(next);
        // Closing a message brings up the next one through the event loop, so its text is waited
        // for and not read straight away.
        PressOk(WindowOf(queue.Current()));
        QTRY_COMPARE_WITH_TIMEOUT(Text(queue.Current()), std::string(next), 5000);
        EXPECT_TRUE(OnScreen(queue.Current()));
    }
    PressOk(WindowOf(queue.Current()));
    QTRY_VERIFY_WITH_TIMEOUT(!OnScreen(queue.Current()), 5000);

    // Start-up is over: the next message replaces the one on screen.
    queue.Show(Message("third"));
    queue.Show(Message("fourth"));
    EXPECT_EQ(Text(queue.Current()), "fourth");
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(DialogsTest, SuppressedNoticeShowsNothingAndReplacesNothing)
{
    // Stored before the notice is built, because the constructor decides whether a window opens.
    settings_->SetDialogShowAgain("ShowRehearsalNotice", false);
    auto suppressed = Notice("ShowRehearsalNotice");
    EXPECT_FALSE(suppressed->IsShown());
    EXPECT_FALSE(OnScreen(suppressed.get()));

    auto queue = RunningQueue();
    queue->Show(Message("Edit Failed"));
    // The queue drops a suppressed notice and keeps the earlier message, even though a new message
    // would normally take its place.
    queue->Show(Notice("ShowRehearsalNotice"));
    EXPECT_EQ(Text(queue->Current()), "Edit Failed");
    EXPECT_TRUE(OnScreen(queue->Current()));

    // A dialog without the box is always shown.
    queue->Show(Message("ShowRehearsalNotice"));
    EXPECT_TRUE(OnScreen(queue->Current()));
}

TEST_F(DialogsTest, DoNotShowAgainIsRecordedOnlyWhenTicked)
{
    auto untouched = Notice("ClickToolNotification");
    ASSERT_TRUE(OnScreen(untouched.get()));
    EXPECT_TRUE(WindowOf(untouched.get())->property("showCheckbox").toBool());
    // OK with the box left alone must not change the flag.
    PressOk(WindowOf(untouched.get()));
    EXPECT_FALSE(OnScreen(untouched.get()));
    EXPECT_TRUE(settings_->GetDialogShowAgain("ClickToolNotification"));

    auto ticked = Notice("ClickToolNotification");
    QQuickWindow* window = WindowOf(ticked.get());
    // Emits the window's signal as a tick in the box would. The flag is stored at once, without
    // waiting for OK, and only under this notice's name.
    QMetaObject::invokeMethod(window, "checkboxConfirmed");
    EXPECT_FALSE(settings_->GetDialogShowAgain("ClickToolNotification"));
    EXPECT_TRUE(settings_->GetDialogShowAgain("ShowRehearsalNotice"));
}

TEST_F(DialogsTest, InputDialogHandsOverTheTextAndGoesWithItsController)
{
    // The callback refers to this vector, so it is declared before the controller and outlives it.
    std::vector<std::string> accepted;
    auto input = std::make_unique<InputDialogController>(
        "Name of the marker", "New Marker", warningDialogType, nullptr, &engine_,
        [&](const std::string& text) { accepted.push_back(text); }, true);
    QPointer<QObject> window = input->GetWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->property("visible").toBool());
    EXPECT_EQ(window->property("title").toString(), "New Marker");
    EXPECT_EQ(window->property("text").toString(), "Name of the marker");
    EXPECT_EQ(window->property("type").toString(), "warning");
    EXPECT_TRUE(window->property("showConfirmation").toBool());

    // Both calls come after the window has opened, so the values must reach a window that is
    // already showing.
    input->SetConfirmationPreamble("Also rename in the score");
    input->SetProperty("acceptButtonText", "Rename");
    EXPECT_EQ(window->property("confirmationPreamble").toString(), "Also rename in the score");
    EXPECT_EQ(window->property("acceptButtonText").toString(), "Rename");

    // The text is read from the window when it is accepted, so the value has to be set before the
    // signal.
    window->setProperty("value", "Chorus");
    QMetaObject::invokeMethod(window, "accepted");
    EXPECT_EQ(accepted, std::vector<std::string>{"Chorus"});

    // Destroying the controller is enough to remove the window, but the deletion goes through the
    // event loop.
    input.reset();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
}

TEST_F(DialogsTest, AcknowledgementsOpenFreshFromTheAboutBox)
{
    // A small main window made for the test. The alias is needed because an id inside QML cannot
    // be reached from C++.
    QQmlComponent component(&engine_);
    component.setData("import QtQuick\nimport com.veskworks.vesk_ui\nWindow { width: 800; height: 600; "
                      "property alias about: aboutBox\nAboutWindow { id: aboutBox } }",
                      QUrl());
    std::unique_ptr<QObject> mainWindow(component.create());
    ASSERT_TRUE(mainWindow) << component.errorString().toStdString();
    auto* aboutItem = qvariant_cast<QObject*>(mainWindow->property("about"));

    const QString path = folder_.filePath("acknowledgements.txt");
    std::ofstream(path.toStdString()) << "RapidJSON: MIT License\n";
    AboutWindowController about(aboutItem, &engine_, "2.1.1", "qrc:/images/kx_app_logo_long.png", path,
                                "beta");
    EXPECT_EQ(aboutItem->property("version").toString(), "2.1.1");
    EXPECT_EQ(aboutItem->property("versionIdentifier").toString(), "beta");

    // The signal stands for a click on the button. The new window becomes a child of the main
    // window's object tree, where it can be found, and is kept in front of it as a transient
    // window.
    QMetaObject::invokeMethod(aboutItem, "acknowledgementsClicked");
    auto windows = mainWindow->findChildren<QQuickWindow*>();
    ASSERT_EQ(windows.size(), 1);
    QPointer<QQuickWindow> first = windows.front();
    EXPECT_EQ(first->property("acknowledgementText").toString(), "RapidJSON: MIT License\n");
    EXPECT_EQ(first->transientParent(), mainWindow.get());

    std::ofstream(path.toStdString()) << "RtMidi: MIT License\n";
    // The file has changed since the first click, so the new text appears only if it is read again
    // each time.
    QMetaObject::invokeMethod(aboutItem, "acknowledgementsClicked");
    // The old window must be gone before counting, or the search could find two.
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 5000);
    windows = mainWindow->findChildren<QQuickWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.front()->property("acknowledgementText").toString(), "RtMidi: MIT License\n");

    // Without a parent item the window stands alone. The path leads to the text built into the
    // program, which must name these libraries.
    AcknowledgementsWindowController product(
        nullptr, &engine_, ":/qt/qml/com/veskworks/quenta2_ui/resources/text/acknowledgements.txt");
    const QString productText = product.GetQmlObject()->property("acknowledgementText").toString();
    for (const char* library : {"Qt 6", "RapidJSON", "RtMidi", "JACK"})
        EXPECT_TRUE(productText.contains(library)) << library;

    // A file that cannot be read still gives a window, with the error as its text.
    AcknowledgementsWindowController missing(nullptr, &engine_, folder_.filePath("none.txt"));
    EXPECT_EQ(missing.GetQmlObject()->property("acknowledgementText").toString(),
              "Error: Unable to Load Acknowledgements.");
}

} // namespace
