/*
 * Turns an event into its event list row: start, end, code, a short value text chosen by the code,
 * and whether it is paired. Codes without a case get an empty text.
 */
#include "lists/event_info_item.h"

#include "lists/osc_event_label.h"
#include "vesk_core/vesk_event.h"

#include <cmath>

namespace {

// Initialised at start-up for its side effect: the registration lets the item travel in queued
// signals.
[[maybe_unused]] const int kEventInfoItemType = qRegisterMetaType<vesk::qt::EventInfoItem>();

QString PassCountText(int passes)
{
    // Zero passes show as the infinity sign, 3 as "3x".
    return passes == 0 ? QStringLiteral("\u221E") : QString::number(passes) + QLatin1Char('x');
}

QString TranspositionText(int semitones)
{
    // Negative numbers bring their own sign: 2 gives "+2", 0 "+0", -3 "-3".
    return semitones >= 0 ? QLatin1Char('+') + QString::number(semitones) : QString::number(semitones);
}

QString TempoScaleText(double factor)
{
    // Rounds because a factor of 0.29 stored as a float would otherwise truncate to 28%.
    return QString::number(std::lround(factor * 100.0)) + QLatin1Char('%');
}

QString ValueText(const cmn::VeskEvent& event)
{
    switch (event.code()) {
    case 64: // vamp
    case 65: // repeat
        return PassCountText(event.int_value());
    case 67: // transposition
        return TranspositionText(event.int_value());
    case 68: // tempo scale
        return TempoScaleText(event.float_value());
    case 81: // sound effect
    case 82: // ambient sound effect
        return QString::fromStdString(event.sfx_properties().name);
    case 83: // OSC cue
        return vesk::qt::OscEventLabel(event.osc_properties().Message());
    default:
        return {};
    }
}

} // namespace

namespace vesk::qt {

EventInfoItem MakeEventInfoItem(const cmn::VeskEvent& event)
{
    return {event.start(), event.end(), event.code(), ValueText(event), event.IsPairedEvent()};
}

} // namespace vesk::qt
