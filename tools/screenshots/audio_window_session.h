#pragma once

#include "session_steps.h"

namespace screenshots {

// The audio settings window opened from the menu over two audio outputs: saved as it opens, then
// with its device list open; then the program closed. `fail` ends the session.
void RunAudioWindowSession(const SaveScreenFunction& saveScreen, const FailFunction& fail);

} // namespace screenshots
