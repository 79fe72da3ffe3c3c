/*
 * Swaps a show's folders, log path and change log into process-wide state and holds the replaced
 * values for a rollback. The initializers read the old settings before the constructor body
 * overwrites them.
 */
#include "show_activation.h"

#include "kit/path.h"
#include "kit/thread_names.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/directories.h"

ShowActivation::ShowActivation(const std::string& showFolder, const std::string& settingsFolder,
                               std::unique_ptr<CL::ChangeLog> changeLog)
    : previousShowFolder_(directories.GetShowDirectory())
    , previousSettingsFolder_(directories.GetSettingsDirectory())
    , previousThreadExceptionLogPath_(kit::GetThreadExceptionLogPath())
{
    directories.SetShowDirectory(showFolder);
    directories.SetSettingsDirectory(settingsFolder);
    kit::SetThreadExceptionLogPath(kit::path::Join(settingsFolder, "vesk.threaderr"));
    previousChangeLog_ = ExchangeActiveChangeLog(std::move(changeLog));
}

ShowActivation::~ShowActivation()
{
    if (kept_)
        return;
    // Undoes the constructor's steps in reverse order; the change log handed back by this exchange
    // belongs to the show that did not open, and is dropped.
    ExchangeActiveChangeLog(std::move(previousChangeLog_));
    kit::SetThreadExceptionLogPath(previousThreadExceptionLogPath_);
    directories.SetSettingsDirectory(previousSettingsFolder_);
    directories.SetShowDirectory(previousShowFolder_);
}

void ShowActivation::Keep()
{
    kept_ = true;
    previousChangeLog_.reset();
}
