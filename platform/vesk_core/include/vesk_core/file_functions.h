#pragma once

#include <cstdint>
#include <string>

#include "vesk_core/core_types.h"

namespace vesk {

// Creates the folder and its missing parents; throws std::filesystem::filesystem_error on failure,
// also when a non-folder is in the way.
void MakeDirectoryIfNeeded(const std::string& dir);

// The whole file; throws std::runtime_error("Unable to read file: " + path).
core::DataVector ReadBinaryFile(const std::string& path);

// Writes through a temporary file in the same folder renamed over the target, so a failure never
// leaves a truncated file; throws std::runtime_error("Unable to write file: " + path).
void WriteBinaryFile(const std::string& path, const core::DataVector& bytes);

// Makes a text safe as one file-name component: control bytes and / \ : * ? " < > | become "_",
// leading and trailing spaces and dots go, and "", "." or ".." become "_". Idempotent.
std::string ForceAllowed(const std::string& text);

// Last write time in whole seconds since 1970-01-01 UTC; throws std::runtime_error when missing.
uint32_t GetFileLastModifiedTime(const std::string& path);

// Appends "<UTC time> [<thread name>] <sourcePath>:<line>: <text>" to the thread-exception log,
// or to standard error when no log path is set. Never throws.
void VeskLogException(const std::string& text, const std::string& sourcePath, int line) noexcept;

}  // namespace vesk
