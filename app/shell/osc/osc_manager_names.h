#pragma once

// Names in OscManager.qml that OscManagerController uses.

#include <QObject>

namespace vesk::qt::OscManagerNames {

inline constexpr char kOscListenPortString[] = "oscListenPortString";
inline constexpr char kOscEnabled[] = "oscEnabled";
inline constexpr char kNetworkModel[] = "networkModel";

// Signals, as connect and QSignalSpy take them.
inline const char* const kOkay = SIGNAL(okay());
inline const char* const kExportQLab = SIGNAL(exportQLab(QString));
inline const char* const kCreateNetwork = SIGNAL(createNetwork(QString, int, QString, QString));
inline const char* const kEditNetwork = SIGNAL(editNetwork(int, QString, int, QString, QString, QString));

} // namespace vesk::qt::OscManagerNames
