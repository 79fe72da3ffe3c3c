#pragma once

#include "session_steps.h"

namespace screenshots {

// The user's session in the OSC windows: the OSC manager opened from the menu, then its window for
// a new network destination, then the OSC tool opened from the edit bar; each saved, then the
// program closed. `fail` ends the session.
void RunOscWindowsSession(const SaveScreenFunction& saveScreen, const FailFunction& fail);

} // namespace screenshots
