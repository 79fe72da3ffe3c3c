#pragma once

#include <memory>
#include <string>

#include "vesk_core/change_log.h"

// Makes a loaded show the process's open show: registers its show and settings folders and its
// thread-exception log path, and makes its change log the active one. Until Keep, destruction
// puts the previous show's folders, log path and change log back, so a show that fails to open
// leaves the open one as it was.
class ShowActivation {
public:
    ShowActivation(const std::string& showFolder, const std::string& settingsFolder,
                   std::unique_ptr<CL::ChangeLog> changeLog);
    ~ShowActivation();
    ShowActivation(const ShowActivation&) = delete;
    ShowActivation& operator=(const ShowActivation&) = delete;

    // The show has opened: the previous show's change log is released.
    void Keep();

private:
    std::string previousShowFolder_;
    std::string previousSettingsFolder_;
    std::string previousThreadExceptionLogPath_;
    std::unique_ptr<CL::ChangeLog> previousChangeLog_;
    bool kept_ = false;
};
