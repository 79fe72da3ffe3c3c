/*
 * Translates player reports into property writes for the status banner, without touching the
 * window. Ordinary reports go through BannerWritesOf, flow-control ones through
 * FlowControlWritesOf, and a packed MIDI command is split into its parts.
 */
#include "main_window/status_presenter.h"

#include <QLatin1String>

#include "main_window/musical_main_names.h"
#include "main_window/player_status_code.h"

namespace vesk::qt {

namespace {

namespace names = musical_main;

const QString clearPickupBeat = QStringLiteral("ClearPickupBeat");

// The badge's colour by the kind of flow control its text names; skip is tested first.
QString FlowControlColor(const QString& text)
{
    // Lowercased so that the match ignores case. A text naming both skip and vamp gets the skip
    // colour; an empty one falls through to the neutral grey.
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("skip")))
        return QStringLiteral("#6e3493");
    if (lower.contains(QLatin1String("repeat")))
        return QStringLiteral("#DAA520");
    if (lower.contains(QLatin1String("vamp")))
        return QStringLiteral("#00BFFF");
    if (lower.contains(QLatin1String("caesura")))
        return QStringLiteral("#DC143C");
    return QStringLiteral("#333");
}

} // namespace

std::vector<BannerWrite> BannerWritesOf(int code, int value, const QString& text)
{
    switch (code) {
    case player_status::Key:
        return {{names::key, text}};
    case player_status::Tempo:
        return {{names::tempo, text}};
    case player_status::Meter:
        return {{names::meter, text}};
    case player_status::Transposition:
        return {{names::transpose, QString::number(value)}};
    case player_status::TempoScale:
        return {{names::tempoScale, text}};
    case player_status::BarBeat:
        // The measure is the text's first four characters, the beat its last two.
        return {{names::beat, text.right(2)}, {names::measure, text.left(4)}};
    case player_status::SongTitle:
        return {{names::songTitle, text}};
    case player_status::StatusVolume:
        // Dividing by 1000.0 keeps the fraction: 75500 gives 75.5.
        return {{names::volumeLevelPercent, value / 1000.0}};
    default:
        return {};
    }
}

std::vector<BannerWrite> FlowControlWritesOf(const QString& text, int value)
{
    // The empty label also blanks the count and selects the default colour. All three properties
    // are written each time, so nothing of the previous badge stays behind.
    const QString label = text == clearPickupBeat ? QString() : text;
    return {{names::flowControlLabel, label},
            {names::flowControlValue, !label.isEmpty() && value != 0 ? QString::number(value) : QString()},
            {names::flowControlBackgroundColor, FlowControlColor(label)}};
}

LearnedMidiCommand LearnedMidiCommandOf(int packed)
{
    // The status keeps its nibble in place: 0x059334 gives command 5, status 144 (0x90), channel 3
    // and note 52.
    return {(packed >> 16) & 255, (packed >> 8) & 240, (packed >> 8) & 15, packed & 255};
}

} // namespace vesk::qt
