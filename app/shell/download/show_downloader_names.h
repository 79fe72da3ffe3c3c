/*
 * Holds signal signatures as text, which Qt looks up at run time because signals declared in QML
 * have no C++ member to point at. A signature that does not match compiles all the same; connect
 * then prints a warning and makes no connection.
 */
#pragma once

// Names in ShowDownloader.qml that ShowDownloaderController uses.

#include <QObject>

namespace vesk::qt::ShowDownloaderNames {

// Signals, as connect and QSignalSpy take them.
inline const char* const kCancel = SIGNAL(cancel());
inline const char* const kDownloadErrorAcknowledged = SIGNAL(downloadErrorAcknowledged());
inline const char* const kProductTypeErrorAcknowledged = SIGNAL(productTypeErrorAcknowledged());
// These are targets: the controller's own signals are connected to them, so an emit there is
// repeated by the screen.
inline const char* const kStatusChanged = SIGNAL(statusChanged(QString));
inline const char* const kTotalProgressChanged = SIGNAL(totalProgressChanged(double, double));
inline const char* const kProgressChanged = SIGNAL(progressChanged(double, double));
inline const char* const kDownloadError = SIGNAL(downloadError(QString));
inline const char* const kProductTypeError = SIGNAL(productTypeError(QString));

} // namespace vesk::qt::ShowDownloaderNames
