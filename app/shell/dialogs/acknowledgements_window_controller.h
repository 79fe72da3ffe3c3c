#pragma once

#include "controller/qml_controller.h"

namespace vesk::qt {

// The acknowledgements window over the about box: the text of the file at `path`, or a short
// error text when it cannot be read.
class AcknowledgementsWindowController : public QmlController {
    Q_OBJECT

public:
    AcknowledgementsWindowController(QObject* parent, QQmlEngine* engine, const QString& path);
};

} // namespace vesk::qt
