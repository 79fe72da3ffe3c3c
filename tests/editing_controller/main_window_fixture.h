#pragma once

#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <string>
#include <vector>

#include "factory/player_factory.h"
#include "main_window/musical_main_controller.h"
#include "test_player_factory.h"
#include "window_driver.h"
#include "window_engine.h"

class QAbstractItemModel;

namespace vesk::editing_test {

using ShownDialog = window_driver::Message;

// The main window over a show folder, with helpers that use the edit panel as a user would.
class MainWindowFixture {
public:
    ~MainWindowFixture();

    qt::MusicalMainController& Open(const std::string& showFolder);
    qt::MusicalMainController& Controller() const { return *controller_; }
    QQuickWindow* Window() const;
    QQuickItem* Item(const char* objectName) const;
    QAbstractItemModel* ListModel(const char* listName) const;

    // Clicks the button in the window; fails the test when it is disabled.
    void Click(const char* buttonName);
    // The six right-hand buttons of the edit bar: Edit, Delete, Undo, Redo, Save, Share.
    std::vector<bool> EditBarButtons() const;
    // Message windows on screen, in the order they were made; closes them.
    std::vector<ShownDialog> TakeDialogs();

private:
    shell_test::WindowEngine engine_;
    std::unique_ptr<shell_test::TestPlayerFactory> factory_;
    std::unique_ptr<qt::MusicalMainController> controller_;
};

} // namespace vesk::editing_test
