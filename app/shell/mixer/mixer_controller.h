#pragma once

#include "controller/qml_controller.h"

namespace vesk::qt {

// The mixer panel of the main window. The product's mixer comes with a later change; until then
// the factory makes none.
class MixerController : public QmlController {
    Q_OBJECT

public:
    using QmlController::QmlController;
};

} // namespace vesk::qt
