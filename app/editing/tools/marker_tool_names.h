#pragma once

// Names in MarkerTool.qml that MarkerToolController uses.

#include <QObject>

namespace vesk::qt::MarkerToolNames {

// Signals, as connect and QSignalSpy take them.
inline const char* const kChangeMarkerRequest = SIGNAL(changeMarkerRequest(QString, int, QString));
inline const char* const kCreateMarkerRequest = SIGNAL(createMarkerRequest(QString, int, QString));
inline const char* const kMarkerToolClosing = SIGNAL(markerToolClosing());

} // namespace vesk::qt::MarkerToolNames
