#pragma once

// What the edit tools share beyond their base class: where their windows lie and how their slots
// report a failure.

#include <QString>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>

#include "controller/qml_controller.h"

namespace vesk::qt {

// Title of every failure a tool reports.
inline constexpr char kEditFailedTitle[] = "Edit Failed";

// The resource URL of a tool window of the program's screens, by its file name.
inline QUrl ToolWindowUrl(const char* fileName)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/") + QString::fromLatin1(fileName));
}

// The tick `shift` ticks after `tick`, its fraction dropped.
inline uint32_t ShiftedTick(uint32_t tick, double shift)
{
    return static_cast<uint32_t>(std::max(0.0, std::floor(tick + shift)));
}

// Runs the body of an edit tool's slot; a std::exception that leaves it is reported through the
// tool's error signal as "Edit Failed" instead of crossing Qt's event loop.
template <typename Body>
void GuardToolSlot(QmlController& tool, Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& e) {
        emit tool.error(e.what(), kEditFailedTitle);
    }
}

} // namespace vesk::qt
