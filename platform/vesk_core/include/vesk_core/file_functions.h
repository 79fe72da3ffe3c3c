#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "vesk_core/core_types.h"

namespace vesk {

// Creates the folder and its missing parents; throws std::filesystem::filesystem_error on failure,
// also when a non-folder is in the way.
void MakeDirectoryIfNeeded(const std::string& dir);

// A file that could not be read: what() is "Unable to read file: <path>: <reason>".
class FileReadError : public std::runtime_error {
public:
    FileReadError(const std::string& path, const std::string& reason);
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// A settings file larger than this is refused unread; a real one is far smaller.
inline constexpr std::uintmax_t kMaxSettingsFileSize = 1u << 20;

// Throws FileReadError unless the path names a regular file (a link is followed to its target) of
// at most maxSize bytes. Nothing is opened, so a pipe never waits for a writer: readers that open
// the file themselves call it first.
void RequireRegularFile(const std::string& path,
                        std::uintmax_t maxSize = std::numeric_limits<std::uintmax_t>::max());

// Opens a regular file of at most maxSize bytes for reading, never waiting on it: the path is
// checked before it is opened and the open file again. Returns the descriptor, which the caller
// closes, and the file's size in `size` when given. Throws FileReadError.
int OpenRegularFile(const std::string& path, std::uintmax_t maxSize, std::uintmax_t* size = nullptr);

// The reason a FileReadError gives for a file of more than maxSize bytes.
std::string TooLargeReason(std::uintmax_t size, std::uintmax_t maxSize);

// The whole file. Only a regular file is read: a pipe, device or folder is refused without
// waiting on it. Throws FileReadError.
core::DataVector ReadBinaryFile(const std::string& path);

// The whole of a regular file as text, refused before anything is read when it is larger than
// maxSize bytes. Throws FileReadError.
std::string ReadTextFile(const std::string& path, std::uintmax_t maxSize);

// Writes through a TemporaryFile (vesk_core/temporary_file.h) beside the target, synced and renamed
// over it, so a failure never leaves a truncated file. Throws std::system_error whose what() is
// "Unable to write file: <path>: <reason>".
void WriteBinaryFile(const std::string& path, const core::DataVector& bytes);

// WriteBinaryFile, but a link at the path is written through: the file the link names (at the end
// of a chain of links) is replaced and the link stays. A link that names nothing is replaced by the
// file. The replaced file keeps its permissions; errors name the file written.
void WriteBinaryFileThroughLink(const std::string& path, const core::DataVector& bytes);

// Makes a text safe as one file-name component: control bytes and / \ : * ? " < > | become "_",
// leading and trailing spaces and dots go, and "", "." or ".." become "_". Idempotent.
std::string ForceAllowed(const std::string& text);

// Last write time in whole seconds since 1970-01-01 UTC; throws std::runtime_error when missing.
uint32_t GetFileLastModifiedTime(const std::string& path);

// Appends "<UTC time> [<thread name>] <sourcePath>:<line>: <text>" to the thread-exception log,
// or to standard error when no log path is set. Never throws.
void VeskLogException(const std::string& text, const std::string& sourcePath, int line) noexcept;

} // namespace vesk
