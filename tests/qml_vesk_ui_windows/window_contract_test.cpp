// Loads the windows of the component library by resource URL and by type name, sets their
// properties by name and connects their signals by signature, as the window controllers do.

#include <QDesktopServices>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vesk_ui/flat_dialog_window_names.h"
#include "vesk_ui/flat_input_window_names.h"
#include "vesk_ui/message_box_names.h"

namespace {

namespace FlatDialogWindowNames = vesk::qt::FlatDialogWindowNames;
namespace FlatInputWindowNames = vesk::qt::FlatInputWindowNames;
namespace MessageBoxNames = vesk::qt::MessageBoxNames;

// These documents are loaded by fixed resource path, so moving or renaming the QML files breaks
// the tests that use them.
const QUrl dialogWindowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/vesk_ui/qml/FlatDialogWindow.qml"));
const QUrl messageBoxUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/vesk_ui/qml/MessageBox.qml"));

// Gives each test its own engine and the helpers that create windows. The helpers hand ownership
// to the test, whose local windows are destroyed before the fixture and its engine.
class WindowContractTest : public ::testing::Test {
protected:
    // Without this path the engine would not find the module in the compiled-in resources.
    WindowContractTest() { engine_.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    std::unique_ptr<QQuickWindow> createDialogWindow(const QVariantMap& initialProperties)
    {
        // The component may be local, since the created window needs the engine and not the
        // component. A load error is reported here but the result is then null, so callers assert
        // on it.
        QQmlComponent component(&engine_, dialogWindowUrl);
        EXPECT_TRUE(component.isReady()) << qPrintable(component.errorString());
        // Initial properties are set before the bindings are first evaluated and creation
        // completes, unlike a setProperty call afterwards.
        return std::unique_ptr<QQuickWindow>(
            qobject_cast<QQuickWindow*>(component.createWithInitialProperties(initialProperties)));
    }

    // The module's type by name; Qt 6.4 has no QQmlComponent::loadFromModule.
    std::unique_ptr<QQuickWindow> createInputWindow(const QVariantMap& initialProperties)
    {
        QQmlComponent component(&engine_);
        component.setData("import com.veskworks.vesk_ui\nFlatInputWindow {}", QUrl());
        EXPECT_TRUE(component.isReady()) << qPrintable(component.errorString());
        return std::unique_ptr<QQuickWindow>(
            qobject_cast<QQuickWindow*>(component.createWithInitialProperties(initialProperties)));
    }

    // Another window of the program, such as the main window: counts the keys that reach its
    // focus item.
    std::unique_ptr<QQuickWindow> createKeyCountingWindow()
    {
        QQmlComponent component(&engine_);
        // The focused item counts key presses into a property of the root, which the tests read by
        // name as keysTaken.
        component.setData("import QtQuick\n"
                          "Window {\n"
                          "    id: root\n"
                          "    property int keysTaken: 0\n"
                          "    width: 200; height: 100\n"
                          "    Item { anchors.fill: parent; focus: true; Keys.onPressed: ++root.keysTaken }\n"
                          "}",
                          QUrl());
        EXPECT_TRUE(component.isReady()) << qPrintable(component.errorString());
        return std::unique_ptr<QQuickWindow>(qobject_cast<QQuickWindow*>(component.create()));
    }

    // Activation is asynchronous, so the helper waits until the window is active before the caller
    // sends keys. A failed assertion here leaves this helper but does not stop the calling test.
    static void showAndActivate(QQuickWindow& window)
    {
        window.setProperty("visible", true);
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Must outlive the windows made from it, which is why it belongs to the fixture and the
    // windows are locals of the tests.
    QQmlEngine engine_;
};

// The answers an input window gives, by signal.
class Answers {
public:
    // Counts from construction on: answers given earlier are not seen, so it has to be made before
    // the key whose answer is wanted.
    explicit Answers(QObject* input)
    {
        for (const char* answer : {FlatInputWindowNames::kAccepted, FlatInputWindowNames::kCancelled,
                                   FlatInputWindowNames::kNegated})
            spies_.push_back(std::make_unique<QSignalSpy>(input, answer));
    }

    // Each answer given so far, as "negated()", once per time given.
    std::vector<std::string> Given() const
    {
        std::vector<std::string> given;
        // Inserts as many copies of the name as the spy has counted, so a signal that never fired
        // adds nothing. The result is grouped by signal in the order accepted, cancelled, negated,
        // not by time.
        for (const auto& spy : spies_)
            given.insert(given.end(), spy->count(), spy->signal().toStdString());
        return given;
    }

    // An answer as Given names it.
    static std::string Named(const char* signal) { return signal + 1; }

private:
    // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved into a
    // vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

TEST_F(WindowContractTest, DialogWindowByUrlReportsOkAndTheTickedBox)
{
    auto dialog = createDialogWindow({{FlatDialogWindowNames::kTitle, "Save failed"},
                                      {FlatDialogWindowNames::kText, "The disk is full."}});
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->property(FlatDialogWindowNames::kTitle).toString(), "Save failed");
    EXPECT_EQ(dialog->property(FlatDialogWindowNames::kText).toString(), "The disk is full.");
    // The heading is a property of its own: setting it must leave the native window title empty.
    EXPECT_TRUE(dialog->title().isEmpty());
    EXPECT_EQ(dialog->width(), 325);

    ASSERT_TRUE(dialog->setProperty(FlatDialogWindowNames::kType, "error"));
    ASSERT_TRUE(dialog->setProperty(FlatDialogWindowNames::kShowCheckbox, true));
    // Spies have to exist before the key is sent. An invalid spy, made for a signal that does not
    // exist, would also report a count of 0, so validity is checked first.
    QSignalSpy accepted(dialog.get(), FlatDialogWindowNames::kAccepted);
    QSignalSpy confirmed(dialog.get(), FlatDialogWindowNames::kCheckboxConfirmed);
    ASSERT_TRUE(accepted.isValid());
    ASSERT_TRUE(confirmed.isValid());

    // The window starts hidden and must be active before it is sent a key.
    showAndActivate(*dialog);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(accepted.count(), 1);
    // The checkbox is shown but never ticked, so accepting must not report a confirmation.
    EXPECT_EQ(confirmed.count(), 0);
}

TEST_F(WindowContractTest, InputWindowByTypeNameHandsOverTheValue)
{
    // The confirmation is turned off at creation, and the remaining properties are set afterwards
    // by name, each checked because setProperty returns false for an undeclared property.
    auto input = createInputWindow({{FlatInputWindowNames::kShowConfirmation, false}});
    ASSERT_TRUE(input);
    EXPECT_FALSE(input->isVisible());
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kTitle, "Unsaved Changes"));
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kText, "You have unsaved changes."));
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kType, "warning"));
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kAcceptButtonText, "Save and Close"));
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kCancelButtonText, "Close Without Saving"));
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kNegateButtonText, "Cancel"));
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kShowNegateButton, true));
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kConfirmationPreamble, "Unsaved Changes Detected:"));
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kShowInputField, true));
    // Blanks on both sides show whether the window trims the value; after accepting it must read
    // back unchanged.
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kValue, "  padded name  "));

    QSignalSpy accepted(input.get(), FlatInputWindowNames::kAccepted);
    QSignalSpy cancelled(input.get(), FlatInputWindowNames::kCancelled);
    QSignalSpy negated(input.get(), FlatInputWindowNames::kNegated);
    ASSERT_TRUE(accepted.isValid() && cancelled.isValid() && negated.isValid());

    showAndActivate(*input);
    QTest::keyClick(input.get(), Qt::Key_Enter);
    EXPECT_FALSE(input->isVisible());
    EXPECT_EQ(accepted.count(), 1);
    // Neither of the other two answers may accompany the accepted one.
    EXPECT_EQ(cancelled.count() + negated.count(), 0);
    EXPECT_EQ(input->property(FlatInputWindowNames::kValue).toString(), "  padded name  ");
}

// The keys reach the answers through the window itself, whatever holds the focus inside it: the
// field hidden once shown (as the unsaved-changes prompt does) or before, or nothing at all.
TEST_F(WindowContractTest, InputWindowAnswersItsKeysWithTheFieldHidden)
{
    // Says when the input field is hidden: once the window is visible, before that, or once
    // visible and with the focus then taken from the active item as well.
    enum class Hidden { AfterShown, BeforeShown, AndUnfocused };
    const struct {
        const char* name;
        Hidden hidden;
        // Decides what Escape means: with the third button shown it answers negated, without it
        // cancelled.
        bool thirdButton;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* answer;
    } cases[] = {
        {"Escape, third button shown", Hidden::AfterShown, true, Qt::Key_Escape, Qt::NoModifier,
         FlatInputWindowNames::kNegated},
        {"Escape, no third button", Hidden::AfterShown, false, Qt::Key_Escape, Qt::NoModifier,
         FlatInputWindowNames::kCancelled},
        {"Return", Hidden::AfterShown, true, Qt::Key_Return, Qt::NoModifier, FlatInputWindowNames::kAccepted},
        {"keypad Enter", Hidden::AfterShown, true, Qt::Key_Enter, Qt::KeypadModifier,
         FlatInputWindowNames::kAccepted},
        {"Escape, hidden before shown", Hidden::BeforeShown, true, Qt::Key_Escape, Qt::NoModifier,
         FlatInputWindowNames::kNegated},
        {"Return, hidden before shown", Hidden::BeforeShown, true, Qt::Key_Return, Qt::NoModifier,
         FlatInputWindowNames::kAccepted},
        {"Escape, nothing focused", Hidden::AndUnfocused, true, Qt::Key_Escape, Qt::NoModifier,
         FlatInputWindowNames::kNegated},
        {"Return, nothing focused", Hidden::AndUnfocused, true, Qt::Key_Return, Qt::NoModifier,
         FlatInputWindowNames::kAccepted},
    };
    // A new window for each row, so no visibility, focus or earlier answer carries over; the trace
    // puts the row's name into failure messages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = createInputWindow({{FlatInputWindowNames::kShowConfirmation, false}});
        ASSERT_TRUE(input);
        ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kShowNegateButton, c.thirdButton));
        if (c.hidden == Hidden::BeforeShown)
            ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kShowInputField, false));
        input->setProperty("visible", true);
        // Runs for all rows. For AfterShown and AndUnfocused this is the moment the field
        // disappears; for BeforeShown it repeats the value already set.
        ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kShowInputField, false));
        const Answers answers(input.get());

        // No activation is asked for here: the window asks for it once shown.
        ASSERT_TRUE(QTest::qWaitForWindowActive(input.get()));
        if (c.hidden == Hidden::AndUnfocused) {
            // Makes sure that some item has the focus; otherwise taking it away would test nothing
            // and the next line would use a null pointer.
            ASSERT_NE(input->activeFocusItem(), nullptr);
            input->activeFocusItem()->setFocus(false);
        }
        QTest::keyClick(input.get(), c.key, c.modifiers);
        EXPECT_FALSE(input->isVisible());
        // Comparing the whole list checks the kind and the number at once: Escape with the third
        // button must give just "negated()", once, and no other answer beside it.
        EXPECT_EQ(answers.Given(), std::vector{Answers::Named(c.answer)});
    }
}

// On a busy desktop the window manager can hand the keyboard to the shown question while Qt still
// takes another window of the program for its focus window. Being application-modal, the question
// answers the keys that reach its own window or any other window of the program meanwhile.
TEST_F(WindowContractTest, InputWindowAnswersItsKeysWhileAnotherWindowHoldsQtsFocus)
{
    // Names the window the key is sent to, while Qt's focus window is the other one in both cases.
    enum class Reaching { TheQuestion, TheOtherWindow };
    const struct {
        const char* name;
        Qt::Key key;
        Reaching reaching;
        const char* answer;
    } cases[] = {
        {"Escape to the question", Qt::Key_Escape, Reaching::TheQuestion, FlatInputWindowNames::kNegated},
        {"Return to the question", Qt::Key_Return, Reaching::TheQuestion, FlatInputWindowNames::kAccepted},
        {"Escape to the other window", Qt::Key_Escape, Reaching::TheOtherWindow,
         FlatInputWindowNames::kNegated},
        {"Return to the other window", Qt::Key_Return, Reaching::TheOtherWindow,
         FlatInputWindowNames::kAccepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto other = createKeyCountingWindow();
        ASSERT_TRUE(other);
        // The other window is active first, so the question has to take the focus over from it
        // when shown.
        showAndActivate(*other);
        auto input = createInputWindow({{FlatInputWindowNames::kShowConfirmation, false}});
        ASSERT_TRUE(input);
        ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kShowNegateButton, true));
        ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kShowInputField, false));
        input->setProperty("visible", true);
        ASSERT_TRUE(QTest::qWaitForWindowActive(input.get()));
        // Made before the focus moves back, so an answer caused by the focus change alone would be
        // counted too and fail the comparison.
        const Answers answers(input.get());

        // Qt's focus goes back to the other window; the question stays shown.
        other->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
        // Losing the focus must not close the question, or the key below would test a hidden
        // window.
        ASSERT_TRUE(input->isVisible());
        // keyClick delivers to the window it is given, whichever one Qt holds as its focus window;
        // that is how a key can reach the unfocused question.
        QTest::keyClick(c.reaching == Reaching::TheQuestion ? input.get() : other.get(), c.key);
        EXPECT_FALSE(input->isVisible());
        EXPECT_EQ(answers.Given(), std::vector{Answers::Named(c.answer)});
        // The question has to take the key before the other window's focus item sees it, so the
        // counter stays at 0 even when the key was sent to that window.
        EXPECT_EQ(other->property("keysTaken").toInt(), 0);
    }
}

// Once the question is closed (it lives on hidden), its keys belong to the other windows again.
TEST_F(WindowContractTest, ClosedInputWindowLeavesItsKeysToTheOtherWindows)
{
    auto other = createKeyCountingWindow();
    ASSERT_TRUE(other);
    showAndActivate(*other);
    auto input = createInputWindow({{FlatInputWindowNames::kShowConfirmation, false}});
    ASSERT_TRUE(input);
    ASSERT_TRUE(input->setProperty(FlatInputWindowNames::kShowNegateButton, true));
    // The field stays visible here; what matters is that the question has been open and answered
    // once.
    input->setProperty("visible", true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(input.get()));
    QTest::keyClick(input.get(), Qt::Key_Escape);
    ASSERT_FALSE(input->isVisible());
    // Created after Escape has closed the question, so that first answer is not counted and the
    // list must stay empty.
    const Answers answers(input.get());

    showAndActivate(*other);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(other.get(), key);
    // All three keys that the open question would answer now arrive at the other window, one count
    // each.
    EXPECT_EQ(other->property("keysTaken").toInt(), 3);
    EXPECT_TRUE(answers.Given().empty());
}

TEST_F(WindowContractTest, MessageBoxInAViewOfItsOwn)
{
    // The message box is an item and not a window, so a view has to host it. The view owns the
    // root object, which stays valid as long as the view does.
    QQuickView view;
    view.setSource(messageBoxUrl);
    // A resource URL loads synchronously, so the status is final right after setSource.
    ASSERT_EQ(view.status(), QQuickView::Ready);
    QQuickItem* box = view.rootObject();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), 500);
    EXPECT_EQ(box->height(), 500);
    EXPECT_EQ(box->property(MessageBoxNames::kText).toString(), "");
    ASSERT_TRUE(box->setProperty(MessageBoxNames::kText, "Three songs changed."));
    EXPECT_EQ(box->property(MessageBoxNames::kText).toString(), "Three songs changed.");
}

// Records the links the input window hands to the system.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls the handler by method name with a QUrl, so this must remain an
    // invokable slot of that name and signature.
    void open(const QUrl& url) { opened.append(url); }
};

TEST_F(WindowContractTest, InputWindowOpensOnlyWebAndMailLinks)
{
    // Schemes the window should refuse are registered as well: if it passed one on, the recorder
    // would note it instead of the system opening the link.
    const QStringList schemes{"http", "https", "mailto", "file", "javascript", "ftp", "smb"};
    LinkRecorder recorder;
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");

    auto input = createInputWindow({{FlatInputWindowNames::kShowConfirmation, true}});
    ASSERT_TRUE(input);
    for (const char* link :
         {"https://example.org/terms", "HTTP://example.org", "mailto:office@example.org",
          "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x", "smb://server/share"}) {
        ASSERT_TRUE(
            QMetaObject::invokeMethod(input.get(), "openLink", Q_ARG(QVariant, QString::fromLatin1(link))));
    }

    // Handlers apply to the whole process while the recorder is local to this test, so they are
    // removed before the checks below can end it early.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    // Fatal, since the lines below index the list. The order is that of the calls: https, http,
    // mailto.
    ASSERT_EQ(recorder.opened.size(), 3);
    EXPECT_EQ(recorder.opened[0], QUrl("https://example.org/terms"));
    EXPECT_EQ(recorder.opened[1].scheme(), "http");
    EXPECT_EQ(recorder.opened[2].scheme(), "mailto");
}

} // namespace

#include "window_contract_test.moc"
