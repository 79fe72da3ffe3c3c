// Downloads 200 files of 1 MB and 20 files of 50 MB from a fake service on loopback with the show
// download, then the same links with curl --parallel --parallel-max 16, and prints both times,
// their ratio and the show download's peak memory above the start.
#include "networking_http/show_download.h"
#include "networking_http/web_service_settings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

DownloadPlan benchPlan(const std::string& baseUrl)
{
    DownloadPlan plan;
    auto add = [&](int count, int64_t bytes, const std::string& prefix) {
        for (int i = 0; i < count; ++i) {
            DownloadPlanEntry entry;
            entry.file_type = "SONG";
            entry.path = "data/" + prefix + std::to_string(i) + ".bin";
            entry.size = bytes;
            entry.link = baseUrl + "/blob/" + std::to_string(bytes);
            plan.entries.push_back(entry);
        }
    };
    add(200, 1 << 20, "small");
    add(20, 50 << 20, "large");
    return plan;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QProcess server;
    server.start(FAKE_WEB_SERVICE_SERVER, {});
    if (!server.waitForReadyRead(10000)) {
        std::cerr << "the fake web service did not start" << std::endl;
        return 1;
    }
    const std::string baseUrl = server.readLine().trimmed().toStdString();
    vesk::networking::SetDefaultBaseUrl(baseUrl);
    QTemporaryDir folder;
    DownloadPlan plan = benchPlan(baseUrl);

    const long startKb = peakResidentKb();
    const auto started = std::chrono::steady_clock::now();
    std::cout.setstate(std::ios::failbit);  // the per-file completion lines
    vesk_download::PerformShowDownload(vesk::core::CredentialBytes::FromHex("00"),
                                       std::make_shared<vesk::networking::DownloadCallbacks>(), nullptr,
                                       folder.filePath("show").toStdString(), vesk::core::PRODUCT_TYPE_QUENTA, &plan);
    std::cout.clear();
    const double showDownloadSeconds = secondsSince(started);
    const long peakAboveStartKb = peakResidentKb() - startKb;

    const std::string config = folder.filePath("curl.cfg").toStdString();
    {
        std::ofstream out(config);
        for (std::size_t i = 0; i < plan.entries.size(); ++i)
            out << "url = \"" << plan.entries[i].link << "\"\noutput = \"" << folder.filePath("curl").toStdString()
                << "/" << i << ".bin\"\n";
    }
    std::filesystem::create_directories(folder.filePath("curl").toStdString());
    const auto curlStarted = std::chrono::steady_clock::now();
    const int curlStatus = std::system(("curl --silent --no-progress-meter --parallel --parallel-max 16 -K '" + config + "'").c_str());
    const double curlSeconds = secondsSince(curlStarted);

    server.kill();
    server.waitForFinished();
    std::cout << "files: 200 x 1 MB + 20 x 50 MB\n"
              << "show download: " << showDownloadSeconds << " s\n"
              << "curl --parallel-max 16: " << curlSeconds << " s" << (curlStatus == 0 ? "" : " (curl failed)") << "\n"
              << "ratio: " << showDownloadSeconds / curlSeconds << "\n"
              << "peak memory above start: " << peakAboveStartKb / 1024.0 << " MB" << std::endl;
    return 0;
}
