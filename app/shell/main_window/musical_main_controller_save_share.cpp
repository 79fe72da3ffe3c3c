// Save, share and the server's newest change log: the main window's slots that move the change log
// between the editor, the show folder and the web service.

#include "main_window/musical_main_controller.h"

#include <QDateTime>
#include <QFile>

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "changelog_versions/change_log_fetch.h"
#include "changelog_versions/local_log_versions.h"
#include "changelog_versions/web_service_access.h"
#include "controller/edit_controller.h"
#include "edit_bar/timeline_edit_controller.h"
#include "factory/player_factory.h"
#include "interface.h"
#include "main_window/musical_main_names.h"
#include "main_window/qml_signatures.h"
#include "main_window/save_share_versions.h"
#include "networking_http/failed_request_text.h"
#include "show/show_manager.h"
#include "vesk_core/editor.h"

namespace vesk::qt {

namespace {

std::string LastMinorVersionText(LogVersion newest)
{
    return "The change log already has version " + VersionText(newest) +
           ", the last minor version. Share the edits to save them as a new major version.";
}

// A shared change log counts as newer than the files the show download checks it against.
void TouchModificationTime(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (file.exists() && file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

} // namespace

void MusicalMainController::ConnectSaveShare_()
{
    QObject* editBar = GetQmlObject()->findChild<QObject*>(QLatin1String(musical_main::editBarObject));
    if (!editBar)
        return;
    ConnectBySignature(editBar, musical_main::saveButtonSignal, this, "onSaveButton()", Qt::UniqueConnection);
    ConnectBySignature(editBar, musical_main::shareButtonSignal, this, "onSaveAndUploadButton()",
                       Qt::UniqueConnection);
}

void MusicalMainController::onSaveButton()
{
    if (!player_ || !editController_)
        return;
    try {
        const std::optional<LogVersion> newest = NewestLocalLogVersion(ShowDirectory_());
        const std::optional<LogVersion> next = NextSavedVersion(newest);
        if (!next) {
            onError(LastMinorVersionText(newest.value_or(LogVersion{})), "Save Failed");
            RefreshSaveShareButtons_();
            return;
        }
        SaveAsVersion_(*next);
        emit SaveCompleted();
        onInformation("These changes are only saved locally and are NOT distributed to your cast. We always "
                      "recommend sharing changes when possible.",
                      "Save Complete");
    } catch (const std::exception& e) {
        onError(std::string("The edits could not be saved: ") + e.what(), "Save Failed");
        RefreshSaveShareButtons_();
    }
}

void MusicalMainController::onSaveAndUploadButton()
{
    if (!player_ || !editController_)
        return;
    try {
        const WebServiceAccess service = WebService_();
        if (!service.HasAddress()) {
            onError("Failed to get current log on server. " + service.NoAddressText(),
                    "Server Error on Save");
            RefreshSaveShareButtons_();
            return;
        }
        networking::NetworkApiInterface client = service.MakeClient();
        const auto serverLogs = client.GetAvailableLogs();
        // An unreadable list would read as empty, and version 1.0 would be shared over the server's.
        if (!serverLogs.payload || !networking::IsReadableLogListReply(serverLogs.message)) {
            onError("Failed to get current log on server. " + networking::FailedRequestText(serverLogs),
                    "Server Error on Save");
            RefreshSaveShareButtons_();
            return;
        }
        const std::optional<LogVersion> shared = NextSharedVersion(*serverLogs.payload);
        if (!shared) {
            onError(
                "The server already holds change-log version 255, the last major version. The edits cannot "
                "be shared.",
                "Share Failed");
            RefreshSaveShareButtons_();
            return;
        }
        // What a save would have written, had the director saved instead.
        const LogVersion newestLocal = NewestLocalLogVersion(ShowDirectory_()).value_or(LogVersion{});
        player_->SaveChangelog(shared->major, shared->minor);
        showManager_->GetPlayer()->LoadNewChangeLog();
        const cmn::VESKVersion version = showManager_->GetEditorForEditing()->GetVersion();
        const std::string logFile = player_->GetChangelogFilename();
        if (const auto failure =
                service.UploadChangelog(logFile, version.major_version, version.minor_version)) {
            onError("The edits failed to upload. " + *failure + " " +
                        KeepUnsharedEdits_(logFile, version.GetAsString(), newestLocal),
                    "Save and Share Failed");
            RefreshSaveShareButtons_();
            return;
        }
        editController_->ChangeLogShared();
        TouchModificationTime(logFile);
        onInformation("Your edits are now available in Quenta and Orvelo.", "Share Complete");
    } catch (const std::exception& e) {
        onError(std::string("The edits could not be shared: ") + e.what(), "Share Failed");
        RefreshSaveShareButtons_();
    }
}

void MusicalMainController::GetLatestLogClicked_()
{
    if (!player_ || !editController_)
        return;
    try {
        const WebServiceAccess service = WebService_();
        if (!service.HasAddress())
            throw std::runtime_error(service.NoAddressText());
        networking::NetworkApiInterface client = service.MakeClient();
        const auto latest = client.GetLatestLog();
        // An empty or unreadable reply would read as version 0.0.
        if (!latest.payload || !networking::IsReadableVersionReply(latest.message))
            throw std::runtime_error("Get Latest Log Version Failed. " +
                                     networking::FailedRequestText(latest));
        const int major = latest.payload->major;
        const int minor = latest.payload->minor;
        const auto link = client.GetChangelogLinkByVersion(latest.payload->major, latest.payload->minor);
        if (!link.payload)
            throw std::runtime_error("Latest Log Link Request Failed. " +
                                     networking::FailedRequestText(link));
        FetchChangeLogFile(*link.payload, ShowDirectory_());
        onInformation("Log version " + std::to_string(major) + "." + std::to_string(minor) +
                          " has been downloaded.",
                      "Download successful");
        UseChangeLog_(NewestLocalLogFileName(ShowDirectory_()));
        editController_->ChangeLogSaved();
        editController_->UpdateLogVersionText();
    } catch (const std::exception& e) {
        onError(std::string("Log failed to download. ") + e.what(), "Download Error");
    }
}

void MusicalMainController::SaveAsVersion_(LogVersion version)
{
    player_->SaveChangelog(version.major, version.minor);
    showManager_->GetPlayer()->LoadNewChangeLog();
    editController_->ChangeLogSaved();
}

std::string MusicalMainController::KeepUnsharedEdits_(const std::string& unsharedFile,
                                                      const std::string& unsharedVersion,
                                                      LogVersion newestLocal)
{
    const std::optional<LogVersion> saved = NextSavedVersion(newestLocal);
    if (!saved)
        return "Nothing was shared; your edits stay on this machine as version " + unsharedVersion +
               ", which the server does not have: version " + VersionText(newestLocal) +
               " is the last minor version, so they cannot be saved as a minor version.";
    // Left in place, the server's next major version could be given to other edits.
    std::filesystem::remove(unsharedFile);
    SaveAsVersion_(*saved);
    return "Nothing was shared; your edits were saved on this machine as version " + VersionText(*saved) +
           ".";
}

void MusicalMainController::UseChangeLog_(const std::string& fileName)
{
    showManager_->SetChangelogFilename(fileName);
    showManager_->GetPlayer()->LoadSong(showManager_->GetCurrentSongNumber());
    CreateOutputPaths_();
}

void MusicalMainController::RefreshSaveShareButtons_()
{
    try {
        editController_->GetEditBar()->UpdateButtons();
    } catch (const std::exception& e) {
        onError(e.what(), "Edit Failed");
    }
}

WebServiceAccess MusicalMainController::WebService_() const
{
    return WebServiceAccess(factory_->GetDataFolder(), static_cast<core::ProductType>(factory_->productType));
}

std::filesystem::path MusicalMainController::ShowDirectory_() const
{
    return player_->GetShowDirectory();
}

} // namespace vesk::qt
