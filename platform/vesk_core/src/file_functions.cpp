/*
 * Reads and writes whole files, cleans text for use as a file name and appends exceptions to a
 * log. Reads go through OpenRegularFile, which checks type and size both before and after opening,
 * and then fill a buffer of the size found. Writes go to a temporary file that is committed only
 * once its bytes have been flushed. Failures are thrown with the path and reason, except in the
 * logger, which swallows them because it may run where nothing can catch.
 */
#include "vesk_core/file_functions.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/thread_names.h"
#include "vesk_core/temporary_file.h"
#include "write_error.h"

namespace fs = std::filesystem;

namespace vesk {

namespace {

// A single write may take fewer bytes than asked, so the loop moves on by what was written and
// repeats calls interrupted by a signal. On false, errno still holds the cause for the caller.
bool WriteAll(int descriptor, const core::DataVector& bytes)
{
    const uint8_t* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The argument is unsigned so that bytes from 0x80 up, which make up non-ASCII UTF-8 characters,
// do not compare as negative and count as control characters.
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

// Keeps a log entry to one line even when the exception text has several.
std::string OnOneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// A function-local static is built on first use, so logging works even from another file's static
// initialiser.
std::mutex& LogMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

void MakeDirectoryIfNeeded(const std::string& dir)
{
    const fs::path path(dir);
    if (fs::is_directory(path))
        return;
    fs::create_directories(path);
    // Checked again so that returning normally means the folder is there, whatever
    // create_directories reported.
    if (!fs::is_directory(path)) {
        throw fs::filesystem_error("Not a folder", path, std::make_error_code(std::errc::not_a_directory));
    }
}

FileReadError::FileReadError(const std::string& path, const std::string& reason)
    : std::runtime_error("Unable to read file: " + path + ": " + reason)
    , reason_(reason)
{
}

namespace {

std::string ErrorText(int error)
{
    return std::generic_category().message(error);
}

} // namespace

std::string TooLargeReason(std::uintmax_t size, std::uintmax_t maxSize)
{
    return "its " + std::to_string(size) + " bytes are more than the " + std::to_string(maxSize) + " allowed";
}

namespace {

// The type is tested first because st_size is a content length only for regular files. The limit
// is inclusive: a file of exactly maxSize bytes passes.
void RequireRegularFileOfAtMost(const std::string& path, const struct stat& status, std::uintmax_t maxSize)
{
    if (!S_ISREG(status.st_mode))
        throw FileReadError(path, "not a regular file");
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > maxSize)
        throw FileReadError(path, TooLargeReason(size, maxSize));
}

} // namespace

void RequireRegularFile(const std::string& path, std::uintmax_t maxSize)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw FileReadError(path, ErrorText(errno));
    RequireRegularFileOfAtMost(path, status, maxSize);
}

namespace {

// A descriptor closed when it goes out of scope, unless released.
struct OpenFile {
    explicit OpenFile(int d)
        : descriptor(d)
    {
    }
    ~OpenFile()
    {
        if (descriptor != -1)
            ::close(descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    // Leaves -1 behind, so the destructor skips the close and the caller becomes the owner.
    int Release() { return std::exchange(descriptor, -1); }
    int descriptor;
};

} // namespace

// Returns a descriptor the caller must close. If size is given, it receives the length seen on the
// opened file.
int OpenRegularFile(const std::string& path, std::uintmax_t maxSize, std::uintmax_t* size)
{
    // Looking at the path first keeps devices and pipes from being opened at all in the usual
    // case.
    RequireRegularFile(path, maxSize);
    // O_NONBLOCK keeps the open from waiting for a writer if a pipe has taken the path's place,
    // and O_NOCTTY keeps a terminal from becoming the controlling one.
    OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.descriptor == -1)
        throw FileReadError(path, ErrorText(errno));
    // The path may have been replaced since it was looked at.
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0)
        throw FileReadError(path, ErrorText(errno));
    RequireRegularFileOfAtMost(path, status, maxSize);
    if (size != nullptr)
        *size = static_cast<std::uintmax_t>(status.st_size);
    return file.Release();
}

namespace {

// The whole of a regular file of at most maxSize bytes. A pipe or device is never opened in a way
// that waits for a writer, and a file's size is checked before anything is read.
std::string ReadRegularFile(const std::string& path, std::uintmax_t maxSize)
{
    std::uintmax_t size = 0;
    const OpenFile file(OpenRegularFile(path, maxSize, &size));
    // The length is fixed here: bytes appended to the file during the read are not returned, and a
    // shorter file is cut to what was read by the resize below.
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::read(file.descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw FileReadError(path, ErrorText(errno));
        if (count == 0)
            break; // the file shrank while it was read
        done += static_cast<std::size_t>(count);
    }
    text.resize(done);
    return text;
}

} // namespace

core::DataVector ReadBinaryFile(const std::string& path)
{
    const std::string bytes = ReadRegularFile(path, std::numeric_limits<std::uintmax_t>::max());
    return core::DataVector(bytes.begin(), bytes.end());
}

std::string ReadTextFile(const std::string& path, std::uintmax_t maxSize)
{
    return ReadRegularFile(path, maxSize);
}

void WriteBinaryFile(const std::string& path, const core::DataVector& bytes)
{
    TemporaryFile temporary(path);
    // The flush comes before Commit, so data that could not be brought to disk is never committed.
    // The check stops at the first failing call, which leaves its errno for WriteError.
    if (!WriteAll(temporary.Descriptor(), bytes) || ::fsync(temporary.Descriptor()) != 0)
        throw WriteError(errno, path);
    temporary.Commit();
}

namespace {

// The file a link at the path names; the path itself when it is no link or names nothing.
std::string FileNamedBy(const std::string& path)
{
    std::error_code error;
    // With the error_code overloads a missing path or a dangling link throws nothing; the path is
    // then used as given.
    if (!fs::is_symlink(path, error))
        return path;
    const fs::path target = fs::canonical(path, error);
    return error ? path : target.string();
}

} // namespace

// Resolves the link first, so the temporary file is made for the target's path and not for the
// link's.
void WriteBinaryFileThroughLink(const std::string& path, const core::DataVector& bytes)
{
    WriteBinaryFile(FileNamedBy(path), bytes);
}

// Replaces forbidden characters one for one, then trims spaces and dots from both ends, so " a/b.
// " becomes "a_b". Text with nothing else in it, the empty string included, gives "_", so the
// result is never empty.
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
    // Times before 1970 are reported as 0, since the result is unsigned.
    return seconds < 0 ? 0 : static_cast<uint32_t>(seconds);
}

void VeskLogException(const std::string& text, const std::string& sourcePath, int line) noexcept
{
    try {
        // The entry is complete before the lock is taken, so the mutex covers only the output and
        // entries from several threads do not mix.
        const std::string entry = UtcTimestamp() + " [" + kit::threadNames.GetNameOfCurrentThread() + "] " +
                                  sourcePath + ":" + std::to_string(line) + ": " + OnOneLine(text) + "\n";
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

} // namespace vesk
