// Shows the change-log manager window over a copy of the demo show's change log saved as a few
// local versions, with the server versions of a local fake web service, a local row chosen, and
// saves the screen.
//   quenta2_changelog_manager_screenshot <output folder>

#include <QDir>
#include <QGuiApplication>
#include <QNetworkProxy>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "changelog_manager/changelog_manager_controller.h"
#include "changelog_versions/local_log_versions.h"
#include "changelog_versions/web_service_access.h"
#include "fake_web_service.h"
#include "vesk_core/change_log.h"
#include "window_driver.h"

Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_musical_uiPlugin)

namespace {

// Time for the window to redraw after the last mouse move, before the screen is grabbed.
constexpr int kSettleMs = 400;

// The demo show's change log saved into the folder as each of these versions.
void WriteLocalVersions(const std::filesystem::path& folder)
{
    const std::filesystem::path demo(VESK_DEMO_SHOW_DIR);
    // The demo folder must hold at least one local log, because front() on an empty list is
    // undefined.
    CL::ChangeLog log((demo / vesk::qt::LocalLogFileNames(demo).front()).string());
    // One log is loaded once, then stamped and saved five times, as 1.0, 1.1, 1.2, 2.0 and 2.1.
    for (const auto& [major, minor] : {std::pair{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}) {
        log.SetVersion(cmn::VESKVersion(major, minor));
        log.Save(folder.string());
    }
}

// Returns the exit code, so a failing step in main can report and leave in one statement.
int Fail(const std::string& why)
{
    std::cerr << "Screenshot failed: " << why << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: quenta2_changelog_manager_screenshot <output folder>" << std::endl;
        return 2;
    }
    const QString outputFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outputFolder);
    // Holds the settings and the show folder, and is deleted with its contents when main returns.
    QTemporaryDir dataHome;
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication app(argc, argv);
    // Requests to the fake service on the loopback address must not go through a proxy set on the
    // machine.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

    fake::WebService service;
    // Every path gets this same answer. Its versions come out of order: 3.0, 1.0, then 2.0.
    service.SetHandler([](const fake::Request&) {
        return fake::Response::Text(200, R"({"result": {"available_logs": [
            {"major": 3, "minor": 0, "update_time": 1765100000},
            {"major": 1, "minor": 0, "update_time": 1762400000},
            {"major": 2, "minor": 0, "update_time": 1763900000}]}})");
    });
    const std::filesystem::path dataFolder = dataHome.path().toStdString();
    // The address holds a port chosen at run time, so the file can only be written after the
    // service is up. The temporary stream closes at the end of the statement, so the settings are
    // on disk before WebServiceAccess is given the folder.
    std::ofstream(dataFolder / "show_settings.vesk")
        << R"({"credential": "0a0b", "webServiceUrl": ")" << service.BaseUrl() << R"("})";
    const std::filesystem::path showFolder = dataFolder / "show";
    std::filesystem::create_directories(showFolder);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Covers loading and saving the logs as well as the window, so an exception from either
    // becomes a failure message and exit code 1.
    try {
        WriteLocalVersions(showFolder);
        // Declared after the engine it points to, and so destroyed before it.
        vesk::qt::ChangelogManagerController manager(
            &engine, showFolder, vesk::qt::WebServiceAccess(dataFolder, vesk::core::PRODUCT_TYPE_QUENTA),
            nullptr);
        manager.Show();
        // Null if the controller has no object or its object is not a window; both end as the same
        // failure.
        auto* window = qobject_cast<QQuickWindow*>(manager.GetQmlObject());
        if (window == nullptr || !QTest::qWaitForWindowExposed(window))
            return Fail("no change-log manager window");
        // The whole screen is saved, so the position of the window is part of the picture.
        window->setPosition(200, 150);
        if (!window_driver::Click(window, QStringLiteral("localLogRow3")))
            return Fail("no local row");
        // Moves the pointer off the clicked row to the middle of the bottom edge, so the row is
        // not drawn as hovered. In a window of 800 by 600 that is (400, 595).
        QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 5));
        QTest::qWait(kSettleMs);
        const QString path = QDir(outputFolder).filePath(QStringLiteral("changelog-manager.png"));
        // Window id 0 means the entire screen. save() returns false when the file cannot be
        // written.
        if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path))
            return Fail("cannot save " + path.toStdString());
        std::cout << path.toStdString() << std::endl;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}
