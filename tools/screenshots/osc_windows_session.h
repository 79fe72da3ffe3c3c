#pragma once

#include <QString>

#include <functional>

namespace screenshots {

// Saves a PNG of the whole screen under that file name; false when it cannot.
using SaveScreenFunction = std::function<bool(const char* fileName)>;

// The user's session in the OSC windows: the OSC manager opened from the menu, then its window for
// a new network destination, then the OSC tool opened from the edit bar; each saved, then the
// program closed. `fail` ends the session.
void RunOscWindowsSession(const SaveScreenFunction& saveScreen, const std::function<void(const char*)>& fail);

} // namespace screenshots
