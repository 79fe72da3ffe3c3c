#include "app/guarded_application.h"
#include "qml_warning_guard.h"

#include <QNetworkProxy>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The QML modules are linked in statically, as in the program.
Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_musical_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_quenta2_uiPlugin)

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // The program's data and settings folders must never be the user's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // The program's own application class, so its last guard is tested where it runs.
    vesk::qt::GuardedApplication app(argc, argv);
    app.SetFailureHandler(
        [](const std::exception& e) { ADD_FAILURE() << "Exception reached the event loop: " << e.what(); });
    // The fake web service is reached directly, whatever proxy the machine names.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    shell_test::InstallQmlWarningGuard();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
