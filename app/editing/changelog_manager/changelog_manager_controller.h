#pragma once

// The change-log manager window "ChangelogManagerWindow.qml": the show folder's change-log versions
// and the web service's, side by side. It reports the row the director chose (the main window
// takes that version into use), fetches a server version into the show folder on request, and
// tidies the folder so that each version keeps one file. GUI thread only; the web-service requests
// wait in a local event loop.

#include <filesystem>
#include <memory>
#include <string>

#include "changelog_versions/web_service_access.h"
#include "controller/qml_controller.h"
#include "networking_http/reply_records.h"

class QQmlEngine;

namespace vesk::qt {

class ChangelogListModel;

class ChangelogManagerController : public QmlController {
    Q_OBJECT

public:
    // The window starts hidden over `parent`, its lists empty.
    ChangelogManagerController(QQmlEngine* engine, std::filesystem::path showFolder, WebServiceAccess service,
                               QObject* parent);
    // Closes the window if it is still open.
    ~ChangelogManagerController() override;

    // Fills both lists, then shows the window. Folder and change-log read errors pass out.
    void Show();
    void RefreshLocalList();

    // Fetches the server's version of that text ("2.0") into the show folder and returns the file
    // name, or an empty name when the service gives no link for it (LinkFailureText says why). A
    // file name the service gives that is not a plain ".logdata" name, or a transfer that fails or
    // is empty, throws std::runtime_error and leaves the folder as it was.
    std::string DownloadServerLog(const std::string& versionText);
    // Why the last DownloadServerLog got no link, in the user's words; empty when it got one.
    const std::string& LinkFailureText() const;
    // Keeps one file per version of the show folder: the last written, of equal times the first by
    // name; the file `keep` (a file name) always stays. Removal errors pass out.
    void RemoveSupersededLocalLogs(const std::string& keep = {});

    ChangelogListModel* GetLocalModel() const;
    ChangelogListModel* GetServerModel() const;

signals:
    void ChangelogLocalSelected(int row);
    void ChangelogServerSelected(int row);
    void Closing();

public slots:
    void LoadSelectedLocal_(int index);
    void LoadSelectedServer_(int index);
    // The server's versions; empty when the service does not answer with a list, or when no
    // web service is configured, which the window then says in place of the list.
    vesk::networking::ChangelogFullInfoList GetAvailableLogs_();

private:
    void FillLocalList();
    void FillServerList();

    std::unique_ptr<ChangelogListModel> localModel_;
    std::unique_ptr<ChangelogListModel> serverModel_;
    std::filesystem::path showFolder_;
    WebServiceAccess service_;
    // Why the last listing of the server's versions failed; empty when it did not.
    std::string serverListFailure_;
    std::string linkFailure_;
};

} // namespace vesk::qt
