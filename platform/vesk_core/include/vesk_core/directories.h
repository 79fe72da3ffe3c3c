#pragma once

#include <mutex>
#include <string>

// The show folder and the settings folder of the open show, shared by the whole process.
class Directories {
public:
    void SetShowDirectory(const std::string& dir);
    void SetSettingsDirectory(const std::string& dir);
    std::string GetShowDirectory() const;
    std::string GetSettingsDirectory() const;

private:
    mutable std::mutex mutex_;
    std::string showDirectory_;
    std::string settingsDirectory_;
};

extern Directories directories;
