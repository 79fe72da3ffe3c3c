#pragma once

#include <filesystem>
#include <string>

#include "vesk_core/change_log.h"

namespace changelog_test {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path() const;
    std::string File(const std::string& name) const;

private:
    std::filesystem::path path_;
};

void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);

// A log with every event kind, two songs, networks and output paths.
CL::ChangeLog SampleChangeLog();

} // namespace changelog_test
