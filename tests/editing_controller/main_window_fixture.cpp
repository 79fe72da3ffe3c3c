/*
 * Runs the real main window over a show folder and lets tests work it through its QML items. Open
 * builds the controller and waits for the window to be exposed; the other helpers find items by
 * object name inside that window, so Open has to come first. Message windows are closed on each
 * Open and at the end, so none is left for the next show or test.
 */
#include "main_window_fixture.h"

#include <QAbstractItemModel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "factory/quenta_player_factory.h"

namespace vesk::editing_test {

MainWindowFixture::~MainWindowFixture()
{
    TakeDialogs();
    controller_.reset();
    // Objects given to deleteLater wait for an event loop that may not run again, so they are
    // deleted here, while engine_ still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qt::MusicalMainController& MainWindowFixture::Open(const std::string& showFolder)
{
    TakeDialogs();
    // The controller holds a raw pointer to the factory, so it has to go before factory_ is
    // replaced below.
    controller_.reset();
    ProductConstants constants = qt::QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    factory_ = std::make_unique<shell_test::TestPlayerFactory>(constants);
    controller_ = std::make_unique<qt::MusicalMainController>(engine_.Get(), factory_.get(),
                                                              QString::fromStdString(showFolder));
    // An ASSERT macro would not compile here, as it returns nothing from a function that returns a
    // reference.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window()));
    return *controller_;
}

QQuickWindow* MainWindowFixture::Window() const
{
    return qobject_cast<QQuickWindow*>(controller_->GetQmlObject());
}

QQuickItem* MainWindowFixture::Item(const char* objectName) const
{
    return Window()->findChild<QQuickItem*>(QString::fromLatin1(objectName));
}

QAbstractItemModel* MainWindowFixture::ListModel(const char* listName) const
{
    return qvariant_cast<QAbstractItemModel*>(Item(listName)->property("model"));
}

void MainWindowFixture::Click(const char* buttonName)
{
    QQuickItem* button = Item(buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    ASSERT_TRUE(button->isEnabled()) << buttonName << " is disabled";
    // The click is given in window coordinates, so the button's centre is mapped out of its own.
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

std::vector<bool> MainWindowFixture::EditBarButtons() const
{
    std::vector<bool> enabled;
    for (const char* name : {"edit_edit", "edit_delete", "undo", "redo", "edit_save", "edit_share"})
        enabled.push_back(Item(name)->isEnabled());
    return enabled;
}

std::vector<ShownDialog> MainWindowFixture::TakeDialogs()
{
    return window_driver::TakeMessages();
}

} // namespace vesk::editing_test
