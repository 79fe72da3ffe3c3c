#pragma once

// An open fixture show with its show manager and edit model, and a window that places one list
// document of the edit panel, as the edit controller finds it.

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "show_fixture.h"

class Interface;

namespace vesk {
class ShowManager;
namespace qt {
class EditModel;
}
} // namespace vesk

namespace vesk::lists_test {

// Songs "10", "2" and "1" (added in that order) of eight 4/4 bars at 480 ticks a quarter. Song
// "1" holds three markers and one edit of most kinds, song "2" is an attacca.
fixtures::ShowBuilder ListShow();

class ListFixture : public ::testing::Test {
protected:
    explicit ListFixture(const fixtures::ShowBuilder& show = ListShow());
    ~ListFixture() override;

    Interface& Player() const { return *player_; }
    qt::EditModel* Model() const { return editModel_.get(); }

    // Places the document of the given type in a shown window; the list fills the window.
    QQuickItem* Place(const char* type);
    QQuickWindow* Window() const { return window_.get(); }
    // A click (or double click) at the given x of a list row, counted from the list's top row.
    void ClickRow(QQuickItem* list, int row, double x = 60, bool doubleClick = false);

    // Every payload row of a notification name sent from now on.
    std::vector<int>& RecordRows(const std::string& notificationName);
    // From now on the notification fails with std::runtime_error of the reason.
    void FailNotification(const std::string& notificationName, const std::string& reason);

private:
    shell_test::ShowFolder folder_;
    fixtures::TempFolder settings_;
    std::shared_ptr<Interface> player_;
    std::shared_ptr<ShowManager> showManager_;
    std::unique_ptr<qt::EditModel> editModel_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::vector<std::unique_ptr<std::vector<int>>> recordedRows_;
};

} // namespace vesk::lists_test
