// Shows the show download window mid-download, against a local fake web service that sends the
// files slowly, and saves the screen a third of the way through.
//   quenta2_download_screenshot <output folder>

#include <QDir>
#include <QGuiApplication>
#include <QNetworkProxy>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <iostream>
#include <memory>
#include <string>

#include "download/show_downloader_controller.h"
#include "fake_web_service.h"
#include "networking_http/download_plan.h"
#include "networking_http/web_service_settings.h"

// Links in the static QML plugins, so that their modules can be imported at run time.
Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_musical_uiPlugin)

namespace {

constexpr std::size_t kFiles = 6;
// Used both for the size in the plan and for the length of each served body; the two must agree
// for the progress to add up. Six files of 3 MiB make 18 MiB in all.
constexpr std::size_t kFileBytes = 3 * 1024 * 1024;
constexpr int kSettleMs = 400;

// Builds the plan in memory, without asking the service for one. Each entry has its own path, id
// and link, so file 2 is data/song2.mid, fetched from /files/2.
std::unique_ptr<DownloadPlan> SlowPlan(const std::string& baseUrl)
{
    auto plan = std::make_unique<DownloadPlan>();
    for (std::size_t i = 0; i < kFiles; ++i) {
        DownloadPlanEntry entry;
        entry.file_type = "SONG";
        entry.path = "data/song" + std::to_string(i) + ".mid";
        entry.cloud_id = "c" + std::to_string(i);
        entry.size = static_cast<int64_t>(kFileBytes);
        entry.link = baseUrl + "/files/" + std::to_string(i);
        plan->entries.push_back(entry);
    }
    return plan;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: quenta2_download_screenshot <output folder>" << std::endl;
        return 2;
    }
    const QString outputFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outputFolder);
    QTemporaryDir dataHome;
    // Set before the application and the controller exist, so that data folders looked up through
    // this variable land in the temporary directory.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

    fake::WebService service;
    service.SetHandler([](const fake::Request& request) {
        // Only the show information has a path of its own; any other path, the file links
        // included, gets a file body.
        if (request.path == "/getshowinfo")
            return fake::Response::Text(200, R"({"show_info":{"customer_name":"Lantern Players",
                "show_name":"The Lantern Fair","license_id":"L1","license_type":"Quenta"}})");
        fake::Response file = fake::Response::Text(200, std::string(kFileBytes, 'x'));
        // 64 KiB every 40 ms means 48 pieces for 3 MiB, so a file takes about 1.9 seconds. Even
        // one after another, six take about 11.5 seconds, well inside the 30 second wait below.
        file.dripBytes = 64 * 1024;
        file.dripInterval = std::chrono::milliseconds(40);
        return file;
    });
    // Must come after the service has its port and before the controller is made, so that no
    // request is sent to another address.
    vesk::networking::SetDefaultBaseUrl(service.BaseUrl());

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Declared after the engine and the service, so it is destroyed while both still exist.
    vesk::qt::ShowDownloaderController window(
        &engine, nullptr, vesk::core::PRODUCT_TYPE_QUENTA, vesk::core::CredentialBytes::FromHex("0a0b"),
        QDir(dataHome.path()).filePath(QStringLiteral("Show")).toStdString());
    QObject* screen = window.GetQmlObject();
    if (screen == nullptr) {
        std::cerr << "Screenshot failed: no download window" << std::endl;
        return 1;
    }
    // The plan is handed over as a unique_ptr, so main keeps no access to it.
    window.Download(SlowPlan(service.BaseUrl()));
    // A third of the way through.
    QObject* bar = screen->findChild<QObject*>(QStringLiteral("progressBar"));
    // The wait runs the event loop, so the download goes on meanwhile. A missing bar never meets
    // the condition, and ends as a failure after the full 30 seconds.
    const bool progressing =
        QTest::qWaitFor([bar] { return bar != nullptr && bar->property("value").toDouble() > 0.3; }, 30000);
    if (!progressing) {
        std::cerr << "Screenshot failed: no progress shown" << std::endl;
        return 1;
    }
    // The download keeps running here: each file in transfer can gain about ten pieces, or 640
    // KiB, before the screen is saved.
    QTest::qWait(kSettleMs);
    const QString path = QDir(outputFolder).filePath(QStringLiteral("download-window.png"));
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path)) {
        std::cerr << "Screenshot failed: cannot save " << path.toStdString() << std::endl;
        return 1;
    }
    std::cout << path.toStdString() << std::endl;
    return 0;
}
