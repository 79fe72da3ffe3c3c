#pragma once

#include "session_steps.h"

namespace screenshots {

// The user's session in the output-paths window: the window opened from the menu, a second path
// created with its tool window, then the tool window opened to edit it; each saved, then the program
// closed. `fail` ends the session.
void RunOutputPathsSession(const SaveScreenFunction& saveScreen, const FailFunction& fail);

} // namespace screenshots
