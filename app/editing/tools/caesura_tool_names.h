#pragma once

// Names in CaesuraTool.qml that CaesuraToolController uses.

#include <QObject>

namespace vesk::qt::CaesuraToolNames {

// Signals, as connect and QSignalSpy take them.
inline const char* const kChangeCaesuraRequest = SIGNAL(changeCaesuraRequest(QVariant, QVariant, qreal));
inline const char* const kCreateCaesuraRequest = SIGNAL(createCaesuraRequest(QVariant, QVariant, qreal));
inline const char* const kCaesuraToolClosing = SIGNAL(caesuraToolClosing());

} // namespace vesk::qt::CaesuraToolNames
