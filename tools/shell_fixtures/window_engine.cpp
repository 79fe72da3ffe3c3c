/*
 * Points XDG_DATA_HOME, for the whole process, at a temporary folder after the initialiser list
 * has read the old value.
 */
#include "window_engine.h"

namespace vesk::shell_test {

WindowEngine::WindowEngine()
    : previousDataHome_(qgetenv("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dataHome_.Path()));
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

WindowEngine::~WindowEngine()
{
    qputenv("XDG_DATA_HOME", previousDataHome_);
}

} // namespace vesk::shell_test
