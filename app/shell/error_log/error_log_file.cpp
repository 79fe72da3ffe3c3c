/*
 * Collects from a product where its error log belongs and what the header should say, then writes
 * one exception into a fresh file there.
 */
#include "error_log/error_log_file.h"

#include <fstream>

#include "error_log/error_log.h"
#include "factory/player_factory.h"

namespace vesk::qt {

void ErrorLogFile::SetFor(const PlayerFactory& factory)
{
    version = (factory.GetVersionString() + QStringLiteral(" - ") + factory.GetBuildLabel()).toStdString();
    folder = factory.GetDataFolder();
    application = factory.displayName.toStdString();
}

void ErrorLogFile::Write(const std::exception& exception) const
{
    // Declared before the log, which keeps a pointer to it, so it is destroyed after the log.
    std::ofstream file(folder / ErrorLog::fileName, std::ios::out | std::ios::trunc);
    ErrorLog log(file, application, version);
    log.LogException(exception);
}

} // namespace vesk::qt
