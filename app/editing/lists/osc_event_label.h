#pragma once

#include <QString>

#include <string>

namespace vesk::qt {

// The event list's short form of an OSC cue's message: a sound-effect command
// "/vesk/sfx/<name>/<action> ..." reads as the action and the name ("▶ Thunder", "⏹ Rain",
// "Fade Wind", "Pause Wind"); "/vesk/volume..." reads "Volume Change" and "/vesk/fadeto..."
// "Fade To..."; any other message (and a malformed sound-effect address, reported on standard
// error) reads as itself, trimmed.
QString OscEventLabel(const std::string& message);

} // namespace vesk::qt
