// Reads a score archive at every limit (16 pages of 62 MB, 1 GB in all by default) through the
// score view's controller, as the main window does at show open, and measures in a process of its
// own per run: the time until the view has the pages, the peak and the resident memory after
// reading against the archive's size, and, with a stop asked for early in a read and halfway
// through one (the controller destroyed, as at quit or a new show), the time until the reader is
// done and until the process has ended. The pages are PNG headers before incompressible filler: only what the
// reader does is measured, not decoding, which the view does page by page when it shows one.
//   bench_score_read [--pages N] [--page-mb M] [--runs R]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QThread>
#include <QVariant>
#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "interface.h"
#include "load_average.h"
#include "platform_testing/temp_folder.h"
#include "score/score_view_controller.h"
#include "show_fixture.h"

namespace {

// The score view's names the controller uses, without its images.
constexpr char kViewStandIn[] = R"(import QtQuick
Item {
    property var imageListModel: null
    property int currentIndex: 0
    signal pageChanged(int value)
    function updateImages() {}
})";

// Whether the reader said it was stopped, as it does when a stop reaches it before its end.
std::atomic<bool> readerStopped = false;
QtMessageHandler previousHandler = nullptr;

void WatchForStop(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QStringLiteral("Reading the score was stopped."))
        readerStopped = true;
    previousHandler(type, context, message);
}

std::int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// A line of /proc/self/status in kilobytes ("VmHWM", "VmRSS"); -1 when missing.
long StatusKb(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    long kb = -1;
    char line[256];
    const std::string format = std::string(field) + ": %ld kB";
    while (kb < 0 && std::fgets(line, sizeof line, status) != nullptr)
        std::sscanf(line, format.c_str(), &kb);
    std::fclose(status);
    return kb;
}

void AppendChunk(std::vector<char>& png, const char* type, const char* data, std::size_t size)
{
    const auto put32 = [&png](std::uint32_t value) {
        char bytes[4];
        qToBigEndian(value, bytes);
        png.insert(png.end(), bytes, bytes + 4);
    };
    put32(static_cast<std::uint32_t>(size));
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data, data + size);
    put32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + typeAt),
                                           static_cast<uInt>(png.size() - typeAt))));
}

// A PNG of 7000 x 8800 pixels by its header, of about the size asked for, its data incompressible
// filler that differs per page.
std::vector<char> PageImage(std::size_t bytes, std::uint64_t seed)
{
    std::vector<char> png = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    char header[13] = {};
    qToBigEndian(std::uint32_t{7000}, header);
    qToBigEndian(std::uint32_t{8800}, header + 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    AppendChunk(png, "IHDR", header, sizeof header);
    std::vector<char> filler(bytes - 57);
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i + 8 <= filler.size(); i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::memcpy(filler.data() + i, &state, 8);
    }
    AppendChunk(png, "IDAT", filler.data(), filler.size());
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

void Check(archive* writer, la_ssize_t status)
{
    if (status < ARCHIVE_OK)
        throw std::runtime_error(std::string("archive writer: ") + archive_error_string(writer));
}

void WriteScore(const std::string& path, int pages, std::size_t pageBytes)
{
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), &archive_write_free);
    Check(writer.get(), archive_write_set_format_ustar(writer.get()));
    Check(writer.get(), archive_write_open_filename(writer.get(), path.c_str()));
    for (int page = 1; page <= pages; ++page) {
        const std::vector<char> png = PageImage(pageBytes, static_cast<std::uint64_t>(page));
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                            &archive_entry_free);
        char name[32];
        std::snprintf(name, sizeof name, "Score_%03d.png", page);
        archive_entry_set_pathname(entry.get(), name);
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(png.size()));
        Check(writer.get(), archive_write_header(writer.get(), entry.get()));
        Check(writer.get(), archive_write_data(writer.get(), png.data(), png.size()));
    }
    Check(writer.get(), archive_write_close(writer.get()));
}

// One measured run in this process: "read" reads the score to its end; "stop" asks for a stop
// after the given milliseconds of reading.
int RunChild(int& argc, char** argv, const std::string& mode, const std::string& showFolder, int stopAfterMs)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const vesk::fixtures::TempFolder settings;
    std::shared_ptr<Interface> player = vesk::shell_test::OpenProductInterface(showFolder, settings.Path());
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kViewStandIn, QUrl());
    const std::unique_ptr<QObject> view(component.create());
    if (!view) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto controller = std::make_unique<vesk::qt::ScoreViewController>(view.get(), player, &engine);
    const long baselineKb = StatusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    controller->LoadScore();
    if (mode == "read") {
        while (view->property("imageListModel").toStringList().isEmpty()) {
            if (timer.elapsed() > 600'000) {
                std::fprintf(stderr, "the score was not read in 10 minutes\n");
                return 1;
            }
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        const double readMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        std::printf("read-ms %.0f baseline-kb %ld hwm-kb %ld rss-kb %ld pages %lld\n", readMs, baselineKb,
                    StatusKb("VmHWM"), StatusKb("VmRSS"),
                    static_cast<long long>(view->property("imageListModel").toStringList().size()));
        return 0;
    }
    while (timer.elapsed() < stopAfterMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    previousHandler = qInstallMessageHandler(WatchForStop);
    const std::int64_t asked = MonotonicNs();
    controller.reset();
    const std::int64_t done = MonotonicNs();
    std::printf("stop-ms %.1f asked-ns %lld stopped %d\n", static_cast<double>(done - asked) / 1e6,
                static_cast<long long>(asked), readerStopped ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

// Runs this program as a child and gives its output from the result line's key on (the player
// prints lines of its own); with the monotonic time of its end.
std::string RunMeasured(const char* self, const std::vector<std::string>& arguments, const char* key,
                        std::int64_t* endedNs)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv = {const_cast<char*>(self)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (endedNs != nullptr)
        *endedNs = MonotonicNs();
    const std::size_t result = output.find(key);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result == std::string::npos)
        throw std::runtime_error("measured run failed: " + output);
    return output.substr(result);
}

int Driver(const char* self, int pages, int pageMb, int runs)
{
    std::printf("load average at start: %s\n", vesk::fixtures::LoadAverage().c_str());
    const vesk::fixtures::TempFolder folder;
    const vesk::fixtures::ShowBuilder builder = vesk::shell_test::TwoSongShow();
    builder.WriteTo(folder.Path());
    const std::string score = folder / builder.ScoreFileName();
    WriteScore(score, pages, static_cast<std::size_t>(pageMb) << 20);
    const double archiveKb = static_cast<double>(std::filesystem::file_size(score)) / 1024.0;
    std::printf("archive: %d pages of %d MB, %.1f MB\n", pages, pageMb, archiveKb / 1024.0);
    std::fflush(stdout);
    for (int run = 1; run <= runs; ++run) {
        double readMs = 0;
        long baselineKb = 0;
        long hwmKb = 0;
        long rssKb = 0;
        long long pagesRead = 0;
        const std::string read =
            RunMeasured(self, {"--child", "read", folder.Path(), "0"}, "read-ms", nullptr);
        std::sscanf(read.c_str(), "read-ms %lf baseline-kb %ld hwm-kb %ld rss-kb %ld pages %lld", &readMs,
                    &baselineKb, &hwmKb, &rssKb, &pagesRead);
        std::printf(
            "run %d: read %.0f ms, %lld pages; peak %.0f MB (%.2fx the archive, %.2fx above the "
            "%.0f MB before reading), resident after %.0f MB (%.2fx, %.2fx above)\n",
            run, readMs, pagesRead, static_cast<double>(hwmKb) / 1024.0,
            static_cast<double>(hwmKb) / archiveKb, static_cast<double>(hwmKb - baselineKb) / archiveKb,
            static_cast<double>(baselineKb) / 1024.0, static_cast<double>(rssKb) / 1024.0,
            static_cast<double>(rssKb) / archiveKb, static_cast<double>(rssKb - baselineKb) / archiveKb);
        std::fflush(stdout);
        // Early, while the file is read, and halfway.
        for (const int percent : {5, 50}) {
            const int stopAfterMs = static_cast<int>(readMs * percent / 100);
            std::int64_t endedNs = 0;
            const std::string stop = RunMeasured(
                self, {"--child", "stop", folder.Path(), std::to_string(stopAfterMs)}, "stop-ms", &endedNs);
            double stopMs = 0;
            long long askedNs = 0;
            int stopped = 0;
            std::sscanf(stop.c_str(), "stop-ms %lf asked-ns %lld stopped %d", &stopMs, &askedNs, &stopped);
            std::printf("run %d: stop asked after %d ms (%d%% of the read, %s): reader done in %.1f ms, "
                        "process ended %.0f ms after the stop was asked\n",
                        run, stopAfterMs, percent, stopped != 0 ? "mid-read" : "the reader had finished",
                        stopMs, static_cast<double>(endedNs - askedNs) / 1e6);
            std::fflush(stdout);
        }
    }
    std::printf("load average at end: %s\n", vesk::fixtures::LoadAverage().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, argv[2], argv[3], std::atoi(argv[4]));
    int pages = 16;
    int pageMb = 62;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--pages") == 0)
            pages = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--page-mb") == 0)
            pageMb = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    try {
        return Driver("/proc/self/exe", pages, pageMb, runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
