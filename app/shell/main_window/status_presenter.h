#pragma once

// What a player status report shows in the main window's status banner, worked out apart from the
// window: the banner's property values, the flow-control badge and the learned MIDI command packed
// into a report's value.

#include <QString>
#include <QVariant>

#include <vector>

namespace vesk::qt {

// One window property and the value a report gives it.
struct BannerWrite {
    const char* property;
    QVariant value;
};

// The banner values a report of that code sets; empty for a code that acts on anything else
// (playback state, flow control, controllers, lamps).
std::vector<BannerWrite> BannerWritesOf(int code, int value, const QString& text);

// The flow-control badge for a flow-control report: its label, the count (empty when there is
// none) and the colour of its kind. "ClearPickupBeat" and an empty text clear the badge.
std::vector<BannerWrite> FlowControlWritesOf(const QString& text, int value);

// A learned MIDI command as a report's value packs it: command id in bits 16 to 23, the status
// byte in bits 8 to 15 (kind in the high nibble, channel in the low one), the note in bits 0 to 7.
struct LearnedMidiCommand {
    int commandId;
    int status;
    int channel;
    int note;
};
LearnedMidiCommand LearnedMidiCommandOf(int packed);

} // namespace vesk::qt
