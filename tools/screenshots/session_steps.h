#pragma once

#include <QString>

#include <functional>

class QQuickWindow;

namespace screenshots {

// Saves a PNG of the whole screen under that file name; false when it cannot.
using SaveScreenFunction = std::function<bool(const char* fileName)>;
// Ends a session with the reason.
using FailFunction = std::function<void(const char*)>;

struct MenuWindow {
    QQuickWindow* mainWindow = nullptr;
    QQuickWindow* window = nullptr;
};

// Waits for the main window with its start-up messages dismissed, emits the menu's signal and
// waits for the window of that title to show. Both windows are null when a step fails, after
// `fail` was called with the reason.
MenuWindow OpenFromMenu(const char* menuSignal, const QString& title, const FailFunction& fail);

} // namespace screenshots
