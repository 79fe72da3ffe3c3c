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
#include "model/edit_model.h"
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

// An unreadable list would read as empty.
bool IsReadableList(const networking::NetworkApiInterface::RequestResult<networking::ChangelogInfoList>& logs)
{
    return logs.payload && networking::IsReadableLogListReply(logs.message);
}

// What the server's list says of an upload it did not answer.
enum class ListedUpload { Held, NotHeld, Unreadable };

ListedUpload LookUpUpload(networking::NetworkApiInterface& client, LogVersion uploaded)
{
    const auto serverLogs = client.GetAvailableLogs();
    if (!IsReadableList(serverLogs))
        return ListedUpload::Unreadable;
    return ListsVersion(*serverLogs.payload, uploaded) ? ListedUpload::Held : ListedUpload::NotHeld;
}

// What became of the edits after a failed upload of the unshared version, which the server does not
// have as far as this machine knows: saved as a minor version, or kept in the unshared version's
// file when the newest local version has the last minor version.
std::string KeptEditsText(std::optional<LogVersion> saved, LogVersion unshared, LogVersion newestLocal,
                          const std::string& notOnServer)
{
    if (saved)
        return "edits were saved on this machine as version " + VersionText(*saved) + ".";
    return "edits stay on this machine as version " + VersionText(unshared) + notOnServer + ": version " +
           VersionText(newestLocal) +
           " is the last minor version, so they cannot be saved as a minor version.";
}

// The failure of an upload the service answered, or cut off before the whole file had left.
std::string UploadFailedText(const std::string& reason, std::optional<LogVersion> saved, LogVersion unshared,
                             LogVersion newestLocal)
{
    return "The edits failed to upload. " + reason + " Nothing was shared; your " +
           KeptEditsText(saved, unshared, newestLocal, ", which the server does not have");
}

// The failure of an upload that got no reply after the whole file had left: the service may still
// store it.
std::string UploadUnansweredText(ListedUpload listed, std::optional<LogVersion> saved, LogVersion unshared,
                                 LogVersion newestLocal)
{
    if (listed == ListedUpload::Unreadable)
        return "The edits failed to upload. The web service did not answer, and its list could not be read; "
               "they may still arrive there. Your " +
               KeptEditsText(saved, unshared, newestLocal, "");
    return "The edits failed to upload. The web service did not answer, and its list does not hold version " +
           VersionText(unshared) + "; they may still arrive there. Your " +
           KeptEditsText(saved, unshared, newestLocal, ", which the server's list does not hold");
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
    if (!player_ || !editController_ || requestGate_.IsBusy())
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
    if (!player_ || !editController_ || requestGate_.IsBusy())
        return;
    RunWindowRequest_([this] { Share_(); });
}

void MusicalMainController::Share_()
{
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
        if (!IsReadableList(serverLogs)) {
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
        const unsigned changesBeforeUpload = editController_->GetEditModel()->ChangesMarked();
        if (const auto failure =
                service.UploadChangelog(logFile, version.major_version, version.minor_version)) {
            // The service may have stored a whole file it did not answer: its list tells.
            const ListedUpload listed =
                failure->noReplyToWholeBody ? LookUpUpload(client, *shared) : ListedUpload::NotHeld;
            if (listed != ListedUpload::Held) {
                const std::optional<LogVersion> saved = KeepUnsharedEdits_(logFile, newestLocal);
                onError(failure->noReplyToWholeBody
                            ? UploadUnansweredText(listed, saved, *shared, newestLocal)
                            : UploadFailedText(failure->text, saved, *shared, newestLocal),
                        "Save and Share Failed");
                RefreshSaveShareButtons_();
                return;
            }
        }
        // Edits made while the upload waited are not in the shared file: they still need a save.
        if (editController_->GetEditModel()->ChangesMarked() == changesBeforeUpload)
            editController_->ChangeLogShared();
        else
            editController_->UpdateLogVersionText();
        TouchModificationTime(logFile);
        onInformation("Your edits are now available in Quenta and Orvelo.", "Share Complete");
    } catch (const std::exception& e) {
        onError(std::string("The edits could not be shared: ") + e.what(), "Share Failed");
        RefreshSaveShareButtons_();
    }
}

void MusicalMainController::GetLatestLogClicked_()
{
    if (!player_ || !editController_ || requestGate_.IsBusy())
        return;
    RunWindowRequest_([this] { FetchLatestLog_(); });
}

void MusicalMainController::FetchLatestLog_()
{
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

std::optional<LogVersion> MusicalMainController::KeepUnsharedEdits_(const std::string& unsharedFile,
                                                                    LogVersion newestLocal)
{
    const std::optional<LogVersion> saved = NextSavedVersion(newestLocal);
    if (!saved)
        return std::nullopt;
    // Left in place, the server's next major version could be given to other edits.
    std::filesystem::remove(unsharedFile);
    SaveAsVersion_(*saved);
    return saved;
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
