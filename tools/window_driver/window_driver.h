#pragma once

#include <QString>

#include <string>
#include <vector>

class QObject;
class QQuickWindow;

namespace window_driver {

// How long the driver waits for a window to become active, show or be laid out, and how long its
// users wait for a window's change: a step takes seconds on a loaded machine, and longer still in
// the address build.
inline constexpr int kPatienceMs = 60000;

// The visible window whose title begins with the prefix ("Quenta - " for the main window); null
// when there is none.
QQuickWindow* FindWindow(const QString& titlePrefix);

// Emits that signal of the main window's menu (the child "responsiveMenu" of its root item) and
// waits for the window whose title begins with the prefix to show; null when it does not.
QQuickWindow* OpenFromMenu(QObject* mainWindowRoot, const char* menuSignal, const QString& titlePrefix);

// Presses Return on each visible message window until none is left; false when one stays.
bool DismissMessages();

// A message window's title and text.
struct Message {
    std::string title;
    std::string text;
    bool operator==(const Message&) const = default;
};

// The visible message windows, which it closes.
std::vector<Message> TakeMessages();

// Activates the window and clicks the centre of its visible item of that object name (a view's
// delegates included); false when the window does not become active or shows no such item inside
// its bounds.
bool Click(QQuickWindow* window, const QString& objectName);

} // namespace window_driver
