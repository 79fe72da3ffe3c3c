#pragma once

#include "app/musical_app.h"

namespace vesk::qt {

// This product's application object: the program over the product's factory.
class QuentaApp : public MusicalApp {
    Q_OBJECT

public:
    QuentaApp(int& argc, char** argv);
};

} // namespace vesk::qt
