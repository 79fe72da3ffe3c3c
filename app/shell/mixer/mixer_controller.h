#pragma once

#include "controller/qml_controller.h"

namespace vesk::qt {

// The mixer panel of the main window, wrapping the window's mixer view. The product's form is
// MixerControllerKX; a product without a mixer makes none.
class MixerController : public QmlController {
    Q_OBJECT

public:
    using QmlController::QmlController;
};

} // namespace vesk::qt
