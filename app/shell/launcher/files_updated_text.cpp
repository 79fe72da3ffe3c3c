/*
 * Words the notices about a download from the plan's entries or from plain counts. The plan is
 * judged by what it lists, so whether the files arrived is for the caller to establish.
 */
#include "launcher/files_updated_text.h"

#include "networking_http/download_plan.h"

namespace vesk::qt {

QString MakeFilesUpdatedText(const DownloadPlan& plan)
{
    QString logVersion;
    bool showFiles = false;
    for (const DownloadPlanEntry& entry : plan.entries) {
        if (entry.file_type == "LOG")
            logVersion = QStringLiteral("%1.%2").arg(entry.major_version).arg(entry.minor_version);
        else
            showFiles = true;
    }

    // A "LOG" entry leaves at least the dot in logVersion, so an empty text means there was none.
    // Versions 3 and 12 give "3.12".
    if (logVersion.isEmpty()) {
        return showFiles
                   ? QStringLiteral("The show files have been repaired or updated to the latest version.")
                   : QString();
    }
    const QString logText = QStringLiteral("The event log has been updated to version ") + logVersion;
    if (!showFiles)
        return logText + QStringLiteral(".");
    return logText +
           QStringLiteral(" and the show files have been repaired or updated to the latest version.");
}

QString MakeNotAllUpdatedText(std::size_t notFetched, std::size_t count)
{
    // With 3 and 10 the text says "3 of 10 not fetched".
    return QStringLiteral(
               "The show files were not all updated (%1 of %2 not fetched); the show opens from the "
               "files it has.")
        .arg(notFetched)
        .arg(count);
}

} // namespace vesk::qt
