#include "app/quenta_app.h"

#include <QtQml/qqmlextensionplugin.h>

// The QML modules are linked in statically.
Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_musical_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_quenta2_uiPlugin)

int main(int argc, char* argv[])
{
    vesk::qt::QuentaApp app(argc, argv);
    return app.ExitStatus();
}
