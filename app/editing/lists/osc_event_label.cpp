/*
 * Shortens an OSC message to a label by testing its address prefix. Sound-effect addresses are cut
 * into name and action, two other prefixes get fixed texts, and whatever is left is shown trimmed.
 */
#include "lists/osc_event_label.h"

#include <exception>
#include <iostream>

namespace {

const QString kSfxPrefix = QStringLiteral("/vesk/sfx/");

// Matches known actions in any letter case; another action just gets a capital first letter, so
// "pause" becomes "Pause". The empty check guards the access to the first character.
QString ActionText(QString action)
{
    const QString lower = action.toLower();
    if (lower == QLatin1String("play"))
        return QStringLiteral("\u25B6");
    if (lower == QLatin1String("stop"))
        return QStringLiteral("\u23F9");
    if (lower == QLatin1String("fadeto"))
        return QStringLiteral("Fade");
    if (!action.isEmpty())
        action[0] = action[0].toUpper();
    return action;
}

// For "/vesk/sfx/Thunder/play 1" the name starts at 10, the slash after it is at 17 and the space
// at 22, so the action has 22 - 18 = 4 characters: "play".
QString SfxLabel(const QString& message)
{
    const qsizetype nameStart = kSfxPrefix.size();
    const qsizetype nameEnd = message.indexOf(QLatin1Char('/'), nameStart);
    if (nameEnd < 0) {
        std::cerr << "Invalid format: Unable to find the ending '/'" << std::endl;
        return message;
    }
    const QString name = message.mid(nameStart, nameEnd - nameStart);
    // The search starts after the name, so a space within the name does not end the action.
    // Without a space the length is -1, which makes mid read to the end.
    const qsizetype actionEnd = message.indexOf(QLatin1Char(' '), nameEnd);
    const qsizetype actionLength = actionEnd < 0 ? -1 : actionEnd - (nameEnd + 1);
    return ActionText(message.mid(nameEnd + 1, actionLength)) + QLatin1Char(' ') + name;
}

} // namespace

namespace vesk::qt {

QString OscEventLabel(const std::string& message)
{
    const QString trimmed = QString::fromStdString(message).trimmed();
    try {
        if (trimmed.startsWith(kSfxPrefix))
            return SfxLabel(trimmed);
        if (trimmed.startsWith(QLatin1String("/vesk/volume")))
            return QStringLiteral("Volume Change");
        if (trimmed.startsWith(QLatin1String("/vesk/fadeto")))
            return QStringLiteral("Fade To...");
    } catch (const std::exception& e) {
        const char* text = e.what();
        std::cerr << (text && *text ? text : "Unknown exception") << std::endl;
    }
    return trimmed;
}

} // namespace vesk::qt
