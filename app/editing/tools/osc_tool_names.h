#pragma once

// Names in OscTool.qml that OscToolController uses.

#include <QObject>

namespace vesk::qt::OscToolNames {

inline constexpr char kNetworkModel[] = "networkModel";
inline constexpr char kNetworkCurrentIndex[] = "networkCurrentIndex";

// Signals, as connect and QSignalSpy take them.
inline const char* const kChangeRequest = SIGNAL(changeRequest(QString, int, QString, QString, qreal));
inline const char* const kCreateRequest = SIGNAL(createRequest(QString, int, QString, QString, qreal));
inline const char* const kToolClosing = SIGNAL(toolClosing());

} // namespace vesk::qt::OscToolNames
