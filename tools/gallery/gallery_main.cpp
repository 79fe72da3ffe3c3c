// Loads a QML document that places components of the library, waits for it to settle,
// and saves every shown window as <output folder>/<window objectName>.png.

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// Links in the static QML plugin, so that a gallery document can import its module.
Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)

namespace {

constexpr int settleMilliseconds = 3000;

// Returns how many windows could not be saved. One failure does not stop the rest, and each saved
// path is printed to standard output.
int saveShownWindows(const QDir& outputFolder)
{
    int failures = 0;
    int unnamed = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // The cast gives null for windows that are not Qt Quick ones; these and hidden windows are
        // skipped.
        auto* quickWindow = qobject_cast<QQuickWindow*>(window);
        if (quickWindow == nullptr || !quickWindow->isVisible())
            continue;
        QString name = quickWindow->objectName();
        // Only unnamed windows advance the counter, giving window-1, window-2 and so on. Named
        // windows need different names, or they write to the same path.
        if (name.isEmpty())
            name = QStringLiteral("window-%1").arg(++unnamed);
        const QString path = outputFolder.filePath(name + QStringLiteral(".png"));
        if (quickWindow->grabWindow().save(path)) {
            std::printf("%s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "could not save %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <gallery.qml> <output folder>\n", argv[0]);
        return 2;
    }
    const QDir outputFolder(QString::fromLocal8Bit(argv[2]));
    if (!outputFolder.exists() && !QDir().mkpath(outputFolder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 2;
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    // A document that fails to load leaves no root object, which is how the failure is noticed
    // here.
    if (engine.rootObjects().isEmpty())
        return 1;

    int failures = 0;
    // Fires only once the event loop below runs. It fills failures by reference, so that variable
    // must outlive the loop.
    QTimer::singleShot(settleMilliseconds, &app, [&] {
        failures = saveShownWindows(outputFolder);
        app.exit(failures == 0 ? 0 : 1);
    });
    const int status = app.exec();
    // Two unsaved windows make the lambda exit with 1, and 1 is returned rather than the count.
    return status != 0 ? status : failures;
}
