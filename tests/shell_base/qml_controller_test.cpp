/*
 * Drives a controller that creates an object from a QML document, or wraps an existing item, and
 * checks what becomes of that object. The fixture supplies the engine and writes small documents
 * to a temporary folder, while the window tests load a dialog from the program's resources.
 * Parenting, stacking and geometry are read back from the Qt objects themselves. The lifetime
 * tests hold a QPointer beside the controller, which shows whether the object has really gone and
 * not just been let go.
 */
#include "controller/qml_controller.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using vesk::qt::QmlController;

const QUrl dialogWindowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/vesk_ui/qml/FlatDialogWindow.qml"));

class QmlControllerTest : public ::testing::Test {
protected:
    // Lets the engine resolve modules that the loaded documents import from the program's
    // resources.
    QmlControllerTest() { engine_.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    // The temporary stream is closed before the URL is returned, so the engine reads the complete
    // text. Writing the same name again replaces the document.
    QUrl WriteDocument(const char* name, const char* text)
    {
        const QString path = folder_.filePath(QString::fromUtf8(name));
        std::ofstream(path.toStdString()) << text;
        return QUrl::fromLocalFile(path);
    }

    // With x at 10 and a width of 25, the item's right edge is at 35.
    QUrl ItemDocument()
    {
        return WriteDocument("Box.qml", "import QtQuick\nItem { x: 10; width: 25; property string label }\n");
    }

    // Controllers are local to the test bodies, so they are destroyed before this engine.
    QQmlEngine engine_;
    QTemporaryDir folder_;
};

TEST_F(QmlControllerTest, DocumentThatCannotBeMadeLeavesANullObjectAndTheErrorsOnStandardError)
{
    const struct {
        const char* name;
        QUrl url;
        const char* expectedError;
    } cases[] = {
        {"missing", QUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/NoSuchWindow.qml")),
         "NoSuchWindow.qml"},
        {"broken", WriteDocument("Broken.qml", "import QtQuick\nItem { widht: 3 }\n"), "widht"},
    };
    // Either way the load fails: the first document does not exist, and the second assigns a
    // property that Item does not have.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture surrounds construction alone, so the errors must have been written by the
        // time the constructor returns.
        testing::internal::CaptureStderr();
        QmlController controller(&engine_, c.url, nullptr, true);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(controller.GetQmlObject(), nullptr);
        EXPECT_NE(errors.find(c.expectedError), std::string::npos) << errors;
        // Caught by hand because the text is checked as well as the type. An exception of another
        // type leaves the test body and fails it.
        try {
            controller.SetVisible(true);
            ADD_FAILURE() << "SetVisible did not throw";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Cannot Set QML Object visible. Qml Object is null.");
        }
        // Unlike SetVisible, these calls accept a null object: the right edge reads as 0 and the
        // other two return without throwing.
        EXPECT_EQ(controller.GetRight(), 0);
        controller.SetZ(3);
        controller.DeleteQmlObject();
    }
}

TEST_F(QmlControllerTest, InitialPropertiesAreSetBeforeTheBindingsRun)
{
    const QUrl url = WriteDocument("Bound.qml", "import QtQuick\nItem { property string label; "
                                                "property string seenAtStart; "
                                                "Component.onCompleted: seenAtStart = label }\n");
    // The document copies label into seenAtStart once, on completion. A label set only after
    // creation would leave seenAtStart empty.
    QmlController controller(&engine_, url, nullptr, true, {{"label", "Act One"}});
    ASSERT_NE(controller.GetQmlObject(), nullptr);
    EXPECT_EQ(controller.GetQmlObject()->property("seenAtStart").toString(), "Act One");
}

TEST_F(QmlControllerTest, GeometryAndStackingOfAnItem)
{
    QmlController controller(&engine_, ItemDocument(), nullptr, true);
    ASSERT_NE(controller.GetQmlObject(), nullptr);
    EXPECT_EQ(controller.GetX(), 10);
    EXPECT_EQ(controller.GetRight(), 35);
    controller.SetZ(4);
    EXPECT_EQ(qobject_cast<QQuickItem*>(controller.GetQmlObject())->z(), 4);
    controller.SetVisible(false);
    EXPECT_FALSE(controller.GetQmlObject()->property("visible").toBool());
}

TEST_F(QmlControllerTest, WindowOverAnotherIsTiedToItButNotItsVisualChild)
{
    QmlController owner(&engine_, dialogWindowUrl, nullptr, true);
    auto* ownerWindow = qobject_cast<QQuickWindow*>(owner.GetQmlObject());
    ASSERT_NE(ownerWindow, nullptr);

    QmlController overWindow(&engine_, dialogWindowUrl, ownerWindow, true);
    auto* dialog = qobject_cast<QQuickWindow*>(overWindow.GetQmlObject());
    ASSERT_NE(dialog, nullptr);
    // QWindow has a parent() of its own that hides the one of QObject. The cast reaches the
    // QObject parent, which governs ownership, while transientParent() tells the window system
    // which window the dialog belongs to.
    EXPECT_EQ(static_cast<QObject*>(dialog)->parent(), ownerWindow);
    EXPECT_EQ(dialog->transientParent(), ownerWindow);

    // Opened over an item of the window: tied to the item's window.
    QmlController overItem(&engine_, dialogWindowUrl, ownerWindow->contentItem(), true);
    auto* itemDialog = qobject_cast<QQuickWindow*>(overItem.GetQmlObject());
    ASSERT_NE(itemDialog, nullptr);
    EXPECT_EQ(static_cast<QObject*>(itemDialog)->parent(), ownerWindow->contentItem());
    EXPECT_EQ(itemDialog->transientParent(), ownerWindow);
}

TEST_F(QmlControllerTest, ItemOverAWindowBecomesAVisualChildOfItsContent)
{
    QmlController owner(&engine_, dialogWindowUrl, nullptr, true);
    auto* ownerWindow = qobject_cast<QQuickWindow*>(owner.GetQmlObject());
    ASSERT_NE(ownerWindow, nullptr);

    QmlController child(&engine_, ItemDocument(), ownerWindow, true);
    auto* item = qobject_cast<QQuickItem*>(child.GetQmlObject());
    ASSERT_NE(item, nullptr);
    // A window is not an item, so the visual parent has to be its content item.
    EXPECT_EQ(item->parentItem(), ownerWindow->contentItem());
    EXPECT_EQ(item->window(), ownerWindow);
}

TEST_F(QmlControllerTest, OwnedObjectIsDeletedOnceWhateverEndsIt)
{
    // The endings are 0 for deleting twice, 1 for deleting and then closing, and 2 for closing
    // alone. In each the controller is destroyed afterwards, which must not delete the object
    // again.
    for (int ending = 0; ending < 3; ++ending) {
        SCOPED_TRACE(ending);
        QPointer<QObject> object;
        {
            QmlController controller(&engine_, ItemDocument(), nullptr, true);
            object = controller.GetQmlObject();
            ASSERT_TRUE(object);
            if (ending == 0) {
                controller.DeleteQmlObject();
                controller.DeleteQmlObject();
            } else if (ending == 1) {
                controller.DeleteQmlObject();
                controller.Closing_(nullptr);
            } else {
                controller.Closing_(nullptr);
            }
            // The controller reads as null at once, even if the object itself is still waiting to
            // be deleted.
            EXPECT_EQ(controller.GetQmlObject(), nullptr);
        }
        // Runs the event loop while waiting, since a deferred deletion needs it.
        QTRY_VERIFY_WITH_TIMEOUT(object.isNull(), 5000);
        EXPECT_TRUE(object.isNull());
    }
}

TEST_F(QmlControllerTest, WrappedItemOutlivesItsController)
{
    QmlController window(&engine_, dialogWindowUrl, nullptr, true);
    auto* content = qobject_cast<QQuickWindow*>(window.GetQmlObject())->contentItem();
    QPointer<QQuickItem> wrapped(content);
    {
        // Built from an existing item, the controller does not own it: deleting, closing and
        // destruction leave the item to its window.
        QmlController wrapper(content, nullptr);
        EXPECT_EQ(wrapper.GetQmlObject(), content);
        wrapper.DeleteQmlObject();
        wrapper.Closing_(nullptr);
        EXPECT_EQ(wrapper.GetQmlObject(), content);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(wrapped.isNull());
}

TEST_F(QmlControllerTest, ObjectDeletedElsewhereReadsAsNull)
{
    QmlController controller(&engine_, ItemDocument(), nullptr, true);
    // Deleted behind the controller's back, so the controller must notice by itself instead of
    // keeping a dangling pointer.
    delete controller.GetQmlObject();
    EXPECT_EQ(controller.GetQmlObject(), nullptr);
    EXPECT_THROW(controller.SetVisible(true), std::runtime_error);
}

TEST_F(QmlControllerTest, MessagesCrossAQueuedConnectionWithTheirText)
{
    QmlController controller(&engine_, ItemDocument(), nullptr, true);
    std::string message;
    std::string title;
    // Declared after the two strings and so destroyed before them, which drops a call still queued
    // before its references go stale.
    QObject receiver;
    QObject::connect(
        &controller, &QmlController::error, &receiver,
        [&](const std::string& m, const std::string& t) {
            message = m;
            title = t;
        },
        Qt::QueuedConnection);
    emit controller.error("The disk is full.", "Save Failed");
    // Still empty right after the emit, which proves that the call was queued and not made
    // directly.
    EXPECT_TRUE(message.empty());
    // The slot sets title last, so once title has arrived message is set too.
    QTRY_COMPARE_WITH_TIMEOUT(title, std::string("Save Failed"), 5000);
    EXPECT_EQ(message, "The disk is full.");
}

} // namespace
