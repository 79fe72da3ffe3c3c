#include "warning_guard.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// The component library is linked in statically, as in the program.
Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        QGuiApplication::setOrganizationName(QStringLiteral("veskworks-tests"));
        QGuiApplication::setApplicationName(QStringLiteral("tst_vesk_ui"));
        // The test log installs its handler when the first test case starts.
        auto* poll = new QTimer(this);
        poll->setInterval(0);
        connect(poll, &QTimer::timeout, poll, [poll] {
            if (vesk_ui_test::guardTestLog())
                poll->stop();
        });
        poll->start();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The engine signals a warning before it logs it, so the guard is in place in time
        // even when the first test function warns before the event loop has run.
        connect(engine, &QQmlEngine::warnings, engine, [] { vesk_ui_test::guardTestLog(); });
    }
};

int main(int argc, char** argv)
{
    // Stored settings of the pages go to a fresh folder, never the user's own.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    vesk_ui_test::installWarningGuard();
    Setup setup;
    const int failures = quick_test_main_with_setup(argc, argv, "vesk_ui", QUICK_TEST_SOURCE_DIR, &setup);
    if (failures == 0 && vesk_ui_test::unattributedWarnings() > 0)
        return 1;
    return failures;
}

#include "quick_test_main.moc"
