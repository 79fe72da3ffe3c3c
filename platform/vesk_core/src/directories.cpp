/*
 * Holds the process-wide show and settings directories; a mutex guards both, and getters return
 * copies so that no reference outlives the lock.
 */
#include "vesk_core/directories.h"

Directories directories;

void Directories::SetShowDirectory(const std::string& dir)
{
    std::lock_guard lock(mutex_);
    showDirectory_ = dir;
}

void Directories::SetSettingsDirectory(const std::string& dir)
{
    std::lock_guard lock(mutex_);
    settingsDirectory_ = dir;
}

std::string Directories::GetShowDirectory() const
{
    std::lock_guard lock(mutex_);
    return showDirectory_;
}

std::string Directories::GetSettingsDirectory() const
{
    std::lock_guard lock(mutex_);
    return settingsDirectory_;
}
