/*
 * Builds the show folder, the player factory and the controller in the constructor, so a test
 * starts with the window already loaded and reaches it through the accessors. The controller works
 * with raw pointers to the engine and the factory, so it is destroyed before them.
 */
#pragma once

// The main window, on the program's real QML documents, over a fixture show with the rehearsal
// notice off, its player on the test factory's manual clock.

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "factory/quenta_player_factory.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "window_engine.h"

namespace vesk::shell_test {

class MainWindowOverShow : public ::testing::Test {
public:
    explicit MainWindowOverShow(const fixtures::ShowBuilder& builder = TwoSongShow())
        : show_(builder)
    {
        ProductConstants constants = qt::QuentaPlayerFactory::Constants();
        constants.showRehearsalNotice = false;
        factory_ = std::make_unique<TestPlayerFactory>(constants);
        controller_ = std::make_unique<qt::MusicalMainController>(engine_.Get(), factory_.get(),
                                                                  QString::fromStdString(show_.Path()));
    }

    ~MainWindowOverShow() override
    {
        controller_.reset();
        // Objects handed to deleteLater would otherwise wait for an event loop; this deletes them
        // while the engine still lives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQuickWindow* Window() const { return qobject_cast<QQuickWindow*>(controller_->GetQmlObject()); }
    QQuickItem* Item(const char* objectName) const
    {
        // Null when the window has no item of that name.
        return Window()->findChild<QQuickItem*>(QString::fromLatin1(objectName));
    }
    // The controller holds the player, so the reference must not be kept beyond the controller or
    // a reload of the show.
    Interface& Player() const { return *controller_->GetPlayer(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Window(), key, modifiers);
    }

private:
    WindowEngine engine_;
    ShowFolder show_;
    std::unique_ptr<TestPlayerFactory> factory_;
    std::unique_ptr<qt::MusicalMainController> controller_;
};

} // namespace vesk::shell_test
