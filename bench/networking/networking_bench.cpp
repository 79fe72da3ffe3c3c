// Downloads 200 files of 1 MB and 20 files of 50 MB from a fake service on loopback with the show
// download, and the same links with curl (--parallel-immediate, 16 connections open at once,
// --fail), in rounds that take turns at going first; checks that both sides wrote every byte, and
// prints both times, their ratio and the show download's peak memory above the start.
// Usage: networking_bench [--rounds N]   (default 2)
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

// The process's high-water mark, which Linux gives in kilobytes. It does not fall when memory is
// freed, and RUSAGE_SELF leaves out child processes, so curl's memory is not in it.
long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Lists the files both sides fetch. A link carries only the size, so files of one size share a URL
// and differ by path alone.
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
    // 200 x 1,048,576 plus 20 x 52,428,800 bytes makes 1,258,291,200 for the plan.
    add(200, 1 << 20, "small");
    add(20, 50 << 20, "large");
    return plan;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int64_t planBytes(const DownloadPlan& plan)
{
    int64_t bytes = 0;
    for (const DownloadPlanEntry& entry : plan.entries)
        bytes += entry.size;
    return bytes;
}

// Bytes in the regular files under the folder, and how many files there are.
std::pair<int64_t, size_t> bytesIn(const std::filesystem::path& folder)
{
    int64_t bytes = 0;
    size_t files = 0;
    // The directory iterator would throw on a missing folder; a download that wrote nothing should
    // count as incomplete instead.
    if (!std::filesystem::exists(folder))
        return {0, 0};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            bytes += static_cast<int64_t>(entry.file_size());
            ++files;
        }
    }
    return {bytes, files};
}

// One side's result for one round.
struct Side {
    double seconds = 0;
    bool complete = false;
};

// Takes its own copy of the plan, because the download gets a pointer to it and main uses the same
// plan again for curl and later rounds.
Side runShowDownload(DownloadPlan plan, const std::filesystem::path& folder)
{
    const auto started = std::chrono::steady_clock::now();
    // A stream with failbit set drops what is written to it, so terminal output does not add to
    // the measured time; clear() below turns it on again.
    std::cout.setstate(std::ios::failbit); // the per-file completion lines
    vesk_download::PerformShowDownload(vesk::core::CredentialBytes::FromHex("00"),
                                       std::make_shared<vesk::networking::DownloadCallbacks>(), nullptr,
                                       folder.string(), vesk::core::PRODUCT_TYPE_QUENTA, &plan);
    std::cout.clear();
    // The clock is read before the files are counted, so the check costs this side nothing.
    Side side{secondsSince(started), false};
    const auto [bytes, files] = bytesIn(folder);
    // Both the sum and the number of files must match. The folder has to start out empty, or
    // leftovers would be counted as well.
    side.complete = bytes == planBytes(plan) && files == plan.entries.size();
    return side;
}

// Gives curl the same links through a config file. The config lies beside the data folder, not in
// it, so that bytesIn does not count it as a download.
Side runCurl(const DownloadPlan& plan, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path config = folder / "curl.cfg";
    {
        // The inner scope closes the stream, so the whole config is on disk before curl reads it.
        std::ofstream out(config);
        for (std::size_t i = 0; i < plan.entries.size(); ++i)
            out << "url = \"" << plan.entries[i].link << "\"\noutput = \"" << (folder / "data").string()
                << "/" << i << ".bin\"\n";
    }
    std::filesystem::create_directories(folder / "data");
    const auto started = std::chrono::steady_clock::now();
    // Blocks until curl ends, so starting the shell and the curl process is part of curl's time.
    const int status =
        std::system(("curl --silent --no-progress-meter --show-error --fail --parallel --parallel-immediate "
                     "--parallel-max 16 -K '" +
                     config.string() + "'")
                        .c_str());
    Side side{secondsSince(started), false};
    const auto [bytes, files] = bytesIn(folder / "data");
    // With --fail an HTTP error gives a nonzero status, which marks the side incomplete whatever
    // the byte count says.
    side.complete = status == 0 && bytes == planBytes(plan) && files == plan.entries.size();
    return side;
}

const char* completeness(const Side& side)
{
    return side.complete ? "all bytes" : "INCOMPLETE";
}

int rounds(int argc, char* argv[])
{
    // Stops one short of the end because a value must follow: a trailing --rounds is ignored and
    // the default of 2 holds.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--rounds")
            return std::stoi(argv[i + 1]);
    }
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QProcess server;
    server.start(FAKE_WEB_SERVICE_SERVER, {});
    // The server's first output line is its base URL, so waiting for output also waits until the
    // address is known.
    if (!server.waitForReadyRead(10000)) {
        std::cerr << "the fake web service did not start" << std::endl;
        return 1;
    }
    const std::string baseUrl = server.readLine().trimmed().toStdString();
    vesk::networking::SetDefaultBaseUrl(baseUrl);
    QTemporaryDir folder;
    const std::filesystem::path root = folder.path().toStdString();
    const DownloadPlan plan = benchPlan(baseUrl);

    std::cout << "files: 200 x 1 MB + 20 x 50 MB, " << planBytes(plan) << " bytes" << std::endl;
    const long startKb = peakResidentKb();
    // Negative means not measured yet.
    long peakAboveStartKb = -1;
    for (int round = 0; round < rounds(argc, argv); ++round) {
        Side showDownload;
        Side curl;
        const bool curlFirst = round % 2 == 1;
        // Round 0 gives {false, true}, the show download and then curl; round 1 gives {true,
        // false}, the reverse. Each side runs once per round.
        for (const bool runCurlNow : {curlFirst, !curlFirst}) {
            // Each side starts without the other's files, which would otherwise spoil its
            // completeness check.
            std::filesystem::remove_all(root / "round");
            if (runCurlNow) {
                curl = runCurl(plan, root / "round");
            } else {
                showDownload = runShowDownload(plan, root / "round");
                // Only the first show download is measured, since the peak cannot fall and a later
                // reading would cover earlier runs too.
                if (peakAboveStartKb < 0)
                    peakAboveStartKb = peakResidentKb() - startKb;
            }
        }
        std::filesystem::remove_all(root / "round");
        std::cout << "round " << round + 1 << (curlFirst ? " (curl first)" : " (show download first)")
                  << ": show download " << showDownload.seconds << " s (" << completeness(showDownload)
                  << "), "
                  << "curl --parallel-immediate --parallel-max 16 " << curl.seconds << " s ("
                  << completeness(curl) << "), ratio " << showDownload.seconds / curl.seconds << std::endl;
    }
    server.kill();
    // Lets the killed process end before its QProcess is destroyed.
    server.waitForFinished();
    std::cout << "show download's peak memory above start (first run): " << peakAboveStartKb / 1024.0 << " MB"
              << std::endl;
    return 0;
}
