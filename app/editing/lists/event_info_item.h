#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>

namespace cmn {
class VeskEvent;
}

namespace vesk::qt {

// One row of the event list: an edit's span, kind and short value text, and whether it has an
// end. Travels in signals from the event list through the edit controller to the main window,
// which finds the edit's timeline region by it.
struct EventInfoItem {
    uint32_t start = 0;
    uint32_t end = 0;
    uint8_t code = 0;
    QString valueText;
    bool paired = false;

    bool operator==(const EventInfoItem& other) const = default;
};

// The row of an event, with its value text: a pass count ("3x", "∞" for endless), a transposition
// ("+0", "-2"), a tempo factor in per cent ("95%"), an OSC cue's label or a sound effect's name.
EventInfoItem MakeEventInfoItem(const cmn::VeskEvent& event);

} // namespace vesk::qt

Q_DECLARE_METATYPE(vesk::qt::EventInfoItem)
