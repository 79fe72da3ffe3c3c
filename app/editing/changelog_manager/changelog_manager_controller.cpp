/*
 * Fills a local and a server list and gives both models to the QML window as properties. Local
 * rows are read from the files of the show folder, server rows from a web-service listing whose
 * failure text is kept for the window to show. A chosen row is only passed on as a signal; loading
 * or downloading it is up to the receiver. DownloadServerLog and RemoveSupersededLocalLogs change
 * the folder but not the lists, which need RefreshLocalList afterwards.
 */
#include "changelog_manager/changelog_manager_controller.h"

#include <QQuickWindow>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <utility>

#include "changelog_manager/changelog_list_model.h"
#include "changelog_manager/changelog_manager_window_names.h"
#include "changelog_versions/change_log_fetch.h"
#include "changelog_versions/local_log_versions.h"
#include "kit/path.h"
#include "networking_http/failed_request_text.h"
#include "networking_http/network_api_interface.h"
#include "vesk_core/change_log.h"
#include "vesk_core/version.h"

namespace vesk::qt {

using namespace ChangelogManagerWindowNames;

namespace {

using networking::NetworkApiInterface;

const QUrl windowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/ChangelogManagerWindow.qml"));

constexpr char selectionFailedTitle[] = "Error Selecting Change Log";

// A link as it may be shown: without the user part and the query, which can carry a secret.
std::string ShownLink(const std::string& link)
{
    return QUrl(QString::fromStdString(link))
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString()
        .toStdString();
}

// The version text of a change-log file name: after its last "-", without the extension
// ("Show-1.12.logdata" gives "1.12"); nothing without a "-".
std::optional<std::string> VersionTextOfName(const std::string& fileName)
{
    // Searched from the end, so dashes in the show's own name do no harm: "My-Show-2.0.logdata"
    // gives "2.0".
    const size_t dash = fileName.rfind('-');
    if (dash == std::string::npos)
        return std::nullopt;
    return kit::path::splitext(fileName.substr(dash + 1)).first;
}

// Counts from the file clock's epoch, so the number serves to compare files with each other, not
// to show a date. Writes at 10.2 and 10.9 seconds both give 10 and count as equally old.
long long LastWriteSeconds(const std::filesystem::path& path)
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::filesystem::last_write_time(path).time_since_epoch())
        .count();
}

} // namespace

ChangelogManagerController::ChangelogManagerController(QQmlEngine* engine, std::filesystem::path showFolder,
                                                       WebServiceAccess service, QObject* parent)
    : QmlController(engine, windowUrl, parent, true)
    , localModel_(std::make_unique<ChangelogListModel>())
    , serverModel_(std::make_unique<ChangelogListModel>())
    , showFolder_(std::move(showFolder))
    , service_(std::move(service))
{
    QObject* window = GetQmlObject();
    // The models exist by now, so the lists can be filled and read even when no window was loaded.
    if (window == nullptr)
        return;
    window->setProperty(kLocalModel, QVariant::fromValue(localModel_.get()));
    window->setProperty(kServerModel, QVariant::fromValue(serverModel_.get()));
    // These signals are declared in QML and have no C++ member to point to, so they are connected
    // by name. A mismatch in name or argument shows up only at run time.
    connect(window, kLoadSelectedLocal, this, SLOT(LoadSelectedLocal_(int)));
    connect(window, kLoadSelectedServer, this, SLOT(LoadSelectedServer_(int)));
    connect(qobject_cast<QQuickWindow*>(window), &QQuickWindow::closing, this,
            &ChangelogManagerController::Closing);
}

ChangelogManagerController::~ChangelogManagerController()
{
    // The window outlives this controller until its deferred deletion; it must not show deleted
    // models meanwhile.
    if (QObject* window = GetQmlObject()) {
        // Closed first, so that the window is not on screen when its lists are taken away. The
        // models themselves are destroyed after this body, with the other members.
        if (auto* quickWindow = qobject_cast<QQuickWindow*>(window))
            quickWindow->close();
        window->setProperty(kLocalModel, QVariant::fromValue<QObject*>(nullptr));
        window->setProperty(kServerModel, QVariant::fromValue<QObject*>(nullptr));
    }
}

void ChangelogManagerController::Show()
{
    // The server listing waits for its reply, so the window appears only once both lists are
    // filled.
    FillLocalList();
    FillServerList();
    SetVisible(true);
}

void ChangelogManagerController::RefreshLocalList()
{
    FillLocalList();
    localModel_->NotifyAllRowsChanged();
}

void ChangelogManagerController::FillLocalList()
{
    localModel_->Clear();
    // The listing gives bare file names, hence the joined path. A file whose log equals one
    // already listed adds no row.
    for (const std::string& name : LocalLogFileNames(showFolder_))
        localModel_->AddLog(CL::ChangeLog((showFolder_ / name).string()));
    localModel_->Sort();
}

void ChangelogManagerController::FillServerList()
{
    serverModel_->Clear();
    // Has to run before the property is set, because it writes serverListFailure_. After a
    // successful listing that text is empty, which removes an earlier message from the window.
    const networking::ChangelogFullInfoList logs = GetAvailableLogs_();
    if (QObject* window = GetQmlObject())
        window->setProperty(kServerListFailure, QString::fromStdString(serverListFailure_));
    for (const networking::ChangelogFullInfo& info : logs) {
        // The listing supplies only version and time, so this log serves as a row to show and not
        // as one to play or edit.
        CL::ChangeLog log;
        log.SetVersion(cmn::VESKVersion(info.major, info.minor));
        log.SetModificationTime(static_cast<uint32_t>(info.update_time));
        serverModel_->AddLog(log);
    }
    serverModel_->Sort();
}

// Every early return leaves a reason in serverListFailure_. An empty result after the last return
// therefore means that the server has no change logs.
networking::ChangelogFullInfoList ChangelogManagerController::GetAvailableLogs_()
{
    networking::ChangelogFullInfoList logs;
    serverListFailure_.clear();
    if (!service_.HasAddress()) {
        serverListFailure_ = service_.NoAddressText();
        return logs;
    }
    const auto reply = service_.MakeClient().GetAvailableLogs();
    if (reply.code != NetworkApiInterface::API_SUCCESS) {
        std::cout << "Networking Issue: ";
        if (reply.code == NetworkApiInterface::API_BAD_REQUEST)
            std::cout << "API_BAD_REQUEST" << std::endl;
        else if (reply.code == NetworkApiInterface::API_UNAUTHORIZED)
            std::cout << "API_UNAUTHORIZED" << std::endl;
        serverListFailure_ =
            "The server's change logs could not be listed. " + networking::FailedRequestText(reply);
        return logs;
    }
    // An unreadable list is no empty one.
    if (!reply.payload || !networking::IsReadableLogListReply(reply.message)) {
        serverListFailure_ =
            "The server's change logs could not be listed. " + networking::FailedRequestText(reply);
        return logs;
    }
    for (const networking::ChangelogInfo& entry : *reply.payload) {
        networking::ChangelogFullInfo info;
        // Copies the part both records share; the fields that ChangelogFullInfo adds keep their
        // initial values.
        static_cast<networking::ChangelogInfo&>(info) = entry;
        logs.push_back(std::move(info));
    }
    return logs;
}

std::string ChangelogManagerController::DownloadServerLog(const std::string& versionText)
{
    // The service is asked by numbers, so "2.0" is split into major 2 and minor 0 first.
    cmn::VESKVersion version;
    version.SetWithString(versionText);
    // Cleared before the request, so that a reason from an earlier call cannot be taken for this
    // one's.
    linkFailure_.clear();
    const auto link = service_.MakeClient().GetChangelogLinkByVersion(
        static_cast<uint8_t>(version.major_version), static_cast<uint8_t>(version.minor_version));
    if (link.code != NetworkApiInterface::API_SUCCESS || !link.payload) {
        std::cout << "Link was not successfully received." << std::endl;
        linkFailure_ = networking::FailedRequestText(link);
        return {};
    }
    // Only the printed link is shortened; the fetch below gets the complete record.
    std::cout << ShownLink(link.payload->download_link) << std::endl;
    return FetchChangeLogFile(*link.payload, showFolder_);
}

const std::string& ChangelogManagerController::LinkFailureText() const
{
    return linkFailure_;
}

void ChangelogManagerController::RemoveSupersededLocalLogs(const std::string& keep)
{
    struct NewestFile {
        std::filesystem::path path;
        long long seconds = 0;
    };
    // Holds, for each version text, the file that stays so far. Each further file of that version
    // is compared with it, and one of the two is removed at once.
    std::map<std::string, NewestFile> newestByVersion;
    for (const std::string& name : LocalLogFileNames(showFolder_)) {
        const std::optional<std::string> version = VersionTextOfName(name);
        // A name without a "-" tells no version, so the file is left in the folder.
        if (!version)
            continue;
        const NewestFile file{showFolder_ / name, LastWriteSeconds(showFolder_ / name)};
        // Inserts only when the version is new. Otherwise kept refers to the file already recorded
        // and the map is unchanged.
        const auto [kept, added] = newestByVersion.try_emplace(*version, file);
        if (added)
            continue;
        // With an empty keep the time alone decides: files of 100 and 160 seconds leave the
        // second, two of 100 leave the first. The file named by keep wins whether it comes first
        // or later, even against one written after it.
        const bool replaces =
            name == keep || (kept->second.path.filename() != keep && file.seconds > kept->second.seconds);
        if (replaces) {
            // The record still holds the path of the losing file, so the removal has to come
            // before the record is overwritten.
            std::filesystem::remove(kept->second.path);
            kept->second = file;
        } else {
            std::filesystem::remove(file.path);
        }
    }
}

ChangelogListModel* ChangelogManagerController::GetLocalModel() const
{
    return localModel_.get();
}

ChangelogListModel* ChangelogManagerController::GetServerModel() const
{
    return serverModel_.get();
}

void ChangelogManagerController::LoadSelectedLocal_(int index)
{
    // Directly connected receivers run before emit returns, so an exception from taking the
    // version into use arrives here and becomes an error signal.
    try {
        std::cout << "LoadSelectedLocal_(), index = " << index << std::endl;
        emit ChangelogLocalSelected(index);
    } catch (const std::exception& e) {
        emit error(e.what(), selectionFailedTitle);
    }
}

void ChangelogManagerController::LoadSelectedServer_(int index)
{
    try {
        std::cout << "LoadSelectedServer_(), index = " << index << std::endl;
        emit ChangelogServerSelected(index);
    } catch (const std::exception& e) {
        emit error(e.what(), selectionFailedTitle);
    }
}

} // namespace vesk::qt
