#pragma once

#include "session_steps.h"

namespace screenshots {

// The virtual MIDI inputs the MIDI manager session offers; set before the program starts.
void OfferVirtualMidiInputs();

// The user's session in the MIDI manager: opened from the menu, the Play command learned from a
// note sent to the input and the Stop command waiting for its message; saved, then the program
// closed. `fail` ends the session.
void RunMidiManagerSession(const SaveScreenFunction& saveScreen, const FailFunction& fail);

} // namespace screenshots
