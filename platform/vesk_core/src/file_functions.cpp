#include "vesk_core/file_functions.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "kit/thread_names.h"

namespace fs = std::filesystem;

namespace vesk {

namespace {

bool WriteAll(int descriptor, const core::DataVector& bytes)
{
    const uint8_t* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, left);
        if (written < 0)
            return false;
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool IsForbiddenInName(unsigned char c)
{
    static const std::string forbidden = "/\\:*?\"<>|";
    return c < 0x20 || forbidden.find(static_cast<char>(c)) != std::string::npos;
}

std::string UtcTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string OnOneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

std::mutex& LogMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

void MakeDirectoryIfNeeded(const std::string& dir)
{
    const fs::path path(dir);
    if (fs::is_directory(path))
        return;
    fs::create_directories(path);
    if (!fs::is_directory(path)) {
        throw fs::filesystem_error("Not a folder", path,
                                   std::make_error_code(std::errc::not_a_directory));
    }
}

core::DataVector ReadBinaryFile(const std::string& path)
{
    std::error_code error;
    const auto size = fs::is_regular_file(path, error) ? fs::file_size(path, error) : 0;
    std::ifstream in(path, std::ios::binary);
    if (error || !in || fs::is_directory(path, error))
        throw std::runtime_error("Unable to read file: " + path);
    core::DataVector bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        throw std::runtime_error("Unable to read file: " + path);
    return bytes;
}

namespace {
// 0666 less the process's umask, read without changing it (umask() would race other threads).
mode_t DefaultFileMode()
{
    std::ifstream status("/proc/self/status");
    mode_t mask = 022;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0)
            mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return static_cast<mode_t>(0666 & ~mask);
}
}  // namespace

void WriteBinaryFile(const std::string& path, const core::DataVector& bytes)
{
    std::string temporary = path + ".tmp-XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor == -1)
        throw std::runtime_error("Unable to write file: " + path);
    // mkstemp creates the file for its owner only; give it the permissions a new file would get.
    const bool written = ::fchmod(descriptor, DefaultFileMode()) == 0 && WriteAll(descriptor, bytes) &&
                         ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    std::error_code error;
    if (written && closed) {
        fs::rename(temporary, path, error);
        if (!error)
            return;
    }
    fs::remove(temporary, error);
    throw std::runtime_error("Unable to write file: " + path);
}

std::string ForceAllowed(const std::string& text)
{
    std::string cleaned = text;
    for (char& c : cleaned) {
        if (IsForbiddenInName(static_cast<unsigned char>(c)))
            c = '_';
    }
    const auto first = cleaned.find_first_not_of(" .");
    if (first == std::string::npos)
        return "_";
    const auto last = cleaned.find_last_not_of(" .");
    return cleaned.substr(first, last - first + 1);
}

uint32_t GetFileLastModifiedTime(const std::string& path)
{
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        throw std::runtime_error("Unable to read file time: " + path);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::file_clock::to_sys(written).time_since_epoch())
                             .count();
    return seconds < 0 ? 0 : static_cast<uint32_t>(seconds);
}

void VeskLogException(const std::string& text, const std::string& sourcePath, int line) noexcept
{
    try {
        const std::string entry = UtcTimestamp() + " [" + kit::threadNames.GetNameOfCurrentThread() +
                                  "] " + sourcePath + ":" + std::to_string(line) + ": " +
                                  OnOneLine(text) + "\n";
        const std::string logPath = kit::GetThreadExceptionLogPath();
        std::lock_guard lock(LogMutex());
        if (logPath.empty()) {
            std::cerr << entry << std::flush;
            return;
        }
        std::ofstream log(logPath, std::ios::app | std::ios::binary);
        log << entry;
    } catch (...) {
        // Logging must never raise from a dying thread.
    }
}

}  // namespace vesk
