// The change-log manager window of the main window controller: opening it, and taking the local or
// server version chosen in it into use.

#include "main_window/musical_main_controller.h"

#include <exception>
#include <functional>
#include <iostream>
#include <string>

#include "changelog_manager/changelog_list_model.h"
#include "changelog_manager/changelog_manager_controller.h"
#include "changelog_versions/local_log_versions.h"
#include "changelog_versions/web_service_access.h"
#include "controller/edit_controller.h"
#include "main_window/musical_main_names.h"
#include "main_window/qml_signatures.h"
#include "menu/responsive_menu_controller.h"
#include "show/show_manager.h"

namespace vesk::qt {

namespace {

// Runs the window in which the user picks an earlier change log, from the local show directory or
// from the server. Opening it creates the manager, connects its signals and lists the versions;
// choosing a row leads to a local file, which UseChangeLog_ takes into use before the manager is
// released. Listing and downloading go through RunChangelogManagerRequest_, during which the
// manager can be released, so callers must not assume it still exists afterwards. Both selection
// slots and the opening method turn away calls while requestGate_ is busy.
constexpr char selectionFailedTitle[] = "Error Selecting Change Log";

} // namespace

void MusicalMainController::ConnectChangelogManager_()
{
    // Unique connections let this method run again, for the same window and menu, without one
    // click opening the manager twice.
    ConnectBySignature(GetQmlObject(), musical_main::changelogManagerOpenedSignal, this,
                       "ShowChangelogManager_()", Qt::UniqueConnection);
    connect(menu_.get(), &ResponsiveMenuController::ViewPastLogsRequested, this,
            &MusicalMainController::ShowChangelogManager_, Qt::UniqueConnection);
}

void MusicalMainController::ShowChangelogManager_()
{
    if (requestGate_.IsBusy())
        return;
    try {
        // Any earlier manager goes first, even when there is no player and no new one will be
        // made.
        ReleaseChangelogManager_();
        if (!player_)
            return;
        changelogManager_ =
            new ChangelogManagerController(GetEngine(), ShowDirectory_(), WebService_(), GetQmlObject());
        // With this controller as QObject parent, a manager that is never released is still
        // deleted along with it.
        changelogManager_->setParent(this);
        connect(changelogManager_, &ChangelogManagerController::ChangelogLocalSelected, this,
                &MusicalMainController::ChangelogLocalSelected_);
        connect(changelogManager_, &ChangelogManagerController::ChangelogServerSelected, this,
                &MusicalMainController::ChangelogServerSelected_);
        connect(changelogManager_, &ChangelogManagerController::Closing, this,
                &MusicalMainController::ChangelogManagerClosing_);
        connect(changelogManager_, &QmlController::error, this, &MusicalMainController::onError);
        changelogManager_->SetVisible(true);
        // Kept as the last step because the request can end with the manager released; nothing
        // after it may use changelogManager_.
        RunChangelogManagerRequest_([this] { changelogManager_->Show(); });
    } catch (const std::exception& e) {
        // A failure can come after the window was made visible, so the half-opened manager is
        // hidden and released before the error is reported.
        ReleaseChangelogManager_();
        onError(std::string("The change-log versions could not be listed: ") + e.what(),
                selectionFailedTitle);
    }
}

void MusicalMainController::ChangelogLocalSelected_(int row)
{
    if (requestGate_.IsBusy())
        return;
    try {
        if (!changelogManager_ || !showManager_ || !editController_)
            return;
        const std::string version = changelogManager_->GetLocalModel()->GetVersionString(row).toStdString();
        // An empty version string, like a version that yields no file name, ends the selection
        // quietly with the manager still open.
        const std::string fileName =
            version.empty() ? std::string() : LocalLogFileOfVersion(ShowDirectory_(), version);
        if (fileName.empty())
            return;
        // The order matters: if taking the log into use throws, the edit controller is not told of
        // a save and the manager stays open for another choice.
        UseChangeLog_(fileName);
        editController_->ChangeLogSaved();
        ReleaseChangelogManager_();
        emit SignalAttaccaUpdate();
    } catch (const std::exception& e) {
        onError(std::string("The change log could not be taken into use: ") + e.what(), selectionFailedTitle);
    }
}

void MusicalMainController::ChangelogServerSelected_(int row)
{
    if (requestGate_.IsBusy())
        return;
    try {
        if (!changelogManager_ || !showManager_ || !editController_)
            return;
        const std::string version = changelogManager_->GetServerModel()->GetVersionString(row).toStdString();
        if (version.empty())
            return;
        std::string fileName;
        // On false the method leaves at once without touching changelogManager_, since the
        // callback given to the request runner may have released it.
        if (!RunChangelogManagerRequest_([&] { fileName = changelogManager_->DownloadServerLog(version); }))
            return;
        // An empty name means the download gave no file. The manager is still needed here for its
        // failure text, and it stays open so that the user can choose again.
        if (fileName.empty()) {
            std::cerr << "Server file does not exist." << std::endl;
            onError("Change-log version " + version + " could not be fetched from the server. " +
                        changelogManager_->LinkFailureText(),
                    selectionFailedTitle);
            return;
        }
        UseChangeLog_(fileName);
        // Superseded local logs are removed only once the downloaded one is in use, and the local
        // list is refreshed after that so it reflects the removal.
        changelogManager_->RemoveSupersededLocalLogs(fileName);
        changelogManager_->RefreshLocalList();
        editController_->ChangeLogSaved();
        ReleaseChangelogManager_();
        emit SignalAttaccaUpdate();
    } catch (const std::exception& e) {
        onError(std::string("The change log could not be taken into use: ") + e.what(), selectionFailedTitle);
    }
}

void MusicalMainController::ChangelogManagerClosing_()
{
    // Release happens here only if AskToClose agrees. Otherwise the manager is left in place, and
    // the callback passed to Run is the other route to its release.
    if (changelogManagerRequests_.AskToClose())
        ReleaseChangelogManager_();
}

// Wraps a manager request in the window's general request handling and reports whether the manager
// was kept. The lambdas refer to local variables of this call and of its callers, so the request
// has to finish before this returns.
bool MusicalMainController::RunChangelogManagerRequest_(const std::function<void()>& request)
{
    // Stays true if the wrapped lambda is not called. For a download, the file name is then still
    // empty and the caller takes its failure path.
    bool kept = true;
    RunWindowRequest_(
        [&] { kept = changelogManagerRequests_.Run(request, [this] { ReleaseChangelogManager_(); }); });
    return kept;
}

// The manager may be the sender of the signal being delivered: it is deleted once that is done,
// and nothing it still sends reaches this controller.
void MusicalMainController::ReleaseChangelogManager_()
{
    // Done before the null check, so request state is cleared even when no manager exists.
    changelogManagerRequests_.Forget();
    if (!changelogManager_)
        return;
    disconnect(changelogManager_, nullptr, this, nullptr);
    // Deletion waits for the event loop, so the window is hidden now to disappear at once.
    if (QObject* window = changelogManager_->GetQmlObject())
        window->setProperty("visible", false);
    changelogManager_->deleteLater();
    // deleteLater leaves the object alive for a while; clearing the pointer makes the other
    // methods treat the manager as gone immediately.
    changelogManager_.clear();
}

} // namespace vesk::qt
