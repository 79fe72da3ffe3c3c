#pragma once

// The report written when an exception ends the program: a header naming the program, the
// machine and its volumes, then timestamped entries. The header is echoed to standard error and
// each entry to standard output. WriteLine may be called from any thread; entries never
// interleave.

#include <cstdint>
#include <exception>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace vesk::qt {

class ErrorLog {
public:
    static constexpr const char* fileName = "vesk_ov_error_log.txt";

    struct MountedVolume {
        std::string name;
        std::string root;
        std::string fileSystem;
        int64_t availableBytes = 0;
        int64_t totalBytes = 0;
    };

    // Writes the header to `output` (not owned; must outlive the log).
    ErrorLog(std::ostream& output, std::string application, std::string version);

    // The exception's type and text; a URL in the text loses its query and user part.
    void LogException(const std::exception& exception);
    // One entry: steady-clock nanoseconds, ": ", the text.
    void WriteLine(const std::string& text);

    // The "Mounted Volumes:" block of the header.
    static std::string FormatMountedVolumes(const std::vector<MountedVolume>& volumes);
    // 64-bit FNV-1a in lower-case hexadecimal.
    static std::string HashMachineName(const std::string& hostName);

private:
    std::string Header() const;

    const bool echo_ = true;
    std::ostream* output_;
    std::mutex lock_;
    const std::string application_;
    const std::string version_;
};

} // namespace vesk::qt
