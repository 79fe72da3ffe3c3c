/*
 * Takes the program from its settings to an open main window and later to its exit. The
 * constructor checks the show folder and starts a file check, which leads to OpenMainWindow either
 * directly or by way of a download window. startupEnded_ and mainWindow_ keep that step from
 * running twice. A show that cannot be opened ends in a message whose dismissal exits with a
 * failure status. On closing, unsaved edits bring up a prompt, and closePending_ links the save
 * chosen there to the exit.
 */
#include "launcher/launcher.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <string.h>

#include "dialogs/dialog_controller.h"
#include "dialogs/input_dialog_controller.h"
#include "download/show_downloader_controller.h"
#include "error_log/error_log_file.h"
#include "factory/player_factory.h"
#include "interface_errors.h"
#include "launcher/files_updated_text.h"
#include "launcher/server_file_check.h"
#include "launcher/unopenable_show_text.h"
#include "main_window/musical_main_controller.h"
#include "networking_http/download_plan.h"
#include "networking_http/web_service_settings.h"
#include "settings/show_settings.h"
#include "vesk_core/change_log.h"
#include "vesk_core/file_functions.h"
#include "vesk_core/temporary_file.h"
#include "vesk_ui/flat_input_window_names.h"

namespace vesk::qt {

namespace {

// The same numbers as DialogType, since the dialogs take their type as a plain int.
constexpr int kErrorDialog = 0;
constexpr int kWarningDialog = 1;
constexpr int kInformationDialog = 2;

// Exit status of a program that found no show it can open.
constexpr int kNoShowExitStatus = 1;

} // namespace

Launcher::Launcher(QQmlApplicationEngine* engine, std::unique_ptr<PlayerFactory> factory, QObject* parent)
    : QObject(parent)
    , factory_(std::move(factory))
    , engine_(engine)
{
    const std::filesystem::path dataFolder = factory_->GetDataFolder();
    const std::filesystem::path settingsFile = vesk::ShowSettings::FilePath(dataFolder);

    vesk::ShowSettings settings;
    try {
        settings = vesk::ShowSettings::Load(dataFolder);
    } catch (const std::runtime_error& e) {
        // This return and the next leave the launcher without a file check or main window; the
        // message shown is then what ends the program.
        ShowNoShowMessage(std::string(e.what()) + ".\n\nThe show settings file is " + settingsFile.string() +
                          ".");
        return;
    }
    const std::optional<std::filesystem::path> showFolder = settings.ShowFolderPath(dataFolder);
    // A setting that names no folder, a missing folder and a plain file in its place are all
    // handled alike.
    if (!showFolder || !std::filesystem::is_directory(*showFolder)) {
        ShowNoShowMessage("No show folder is set up. Set \"showFolder\" in " + settingsFile.string() +
                          " to the name of the show's folder inside " + dataFolder.string() + ".");
        return;
    }
    showFolder_ = QString::fromStdString(showFolder->string());
    // Done before the download writes to the folder and before the show in it is opened.
    RemoveUnfinishedSaves();
    // Has to precede the file check, which is the first step here to consult the server. With no
    // address in the settings the default is left alone.
    if (!settings.webServiceUrl.empty())
        networking::SetDefaultBaseUrl(settings.webServiceUrl);

    settingsFile_ = settingsFile;
    fileCheck_ = std::make_unique<ServerFileCheck>(
        settings, static_cast<core::ProductType>(factory_->productType), showFolder->string());
    // The credential is copied into the callback because settings is local to this constructor and
    // may be gone when the answer comes.
    fileCheck_->Start([this, credential = settings.credential](DownloadPlan plan) {
        if (plan.entries.empty())
            OpenMainWindow();
        else
            StartDownload(std::move(plan), credential);
    });
}

Launcher::~Launcher()
{
    // Runs while mainWindow_ still exists, since members are destroyed after this body.
    // sigabbrev_np returns the name without its prefix, "TERM" for SIGTERM, so the prefix is
    // written out.
    if (closingSignal_ != 0 && HasUnsavedEdits())
        std::cerr << "Ended by SIG" << sigabbrev_np(closingSignal_)
                  << ": the unsaved edits of the change log were discarded." << std::endl;
}

MusicalMainController* Launcher::GetMainWindow() const
{
    return mainWindow_.get();
}

ShowDownloaderController* Launcher::GetDownloadWindow() const
{
    return downloadWindow_.get();
}

void Launcher::StartDownload(DownloadPlan plan, const core::CredentialBytes& credential)
{
    // Destroying an earlier window joins its worker, so two downloads do not write into the show
    // folder together.
    downloadWindow_.reset();
    downloadWindow_ = std::make_unique<ShowDownloaderController>(
        engine_, nullptr, static_cast<core::ProductType>(factory_->productType), credential,
        showFolder_.toStdString());
    // Queued, so the window is deleted outside its own signals; after a cancel the main window opens
    // once the worker has ended, which deleting the window waits for.
    connect(downloadWindow_.get(), &ShowDownloaderController::downloadComplete, this,
            &Launcher::OpenMainWindow, Qt::QueuedConnection);
    connect(downloadWindow_.get(), &ShowDownloaderController::Closing, this, &Launcher::OpenMainWindow,
            Qt::QueuedConnection);
    connect(downloadWindow_.get(), &ShowDownloaderController::Cancelled, this, &Launcher::OpenMainWindow,
            Qt::QueuedConnection);
    // Worded now because the next line moves the plan away. EndDownload decides whether this text
    // is used.
    filesUpdatedText_ = MakeFilesUpdatedText(plan);
    downloadWindow_->Download(std::make_unique<DownloadPlan>(std::move(plan)));
}

void Launcher::EndDownload()
{
    if (!downloadWindow_)
        return;
    // The counts are final only once the worker has ended, and they must be read before the window
    // holding them is destroyed.
    downloadWindow_->Stop();
    const std::size_t count = downloadWindow_->FileCount();
    const std::size_t stored = downloadWindow_->FilesStored();
    downloadWindow_.reset();
    // Judged by the files stored, not by the signal that ended the download: a cancel after the
    // last file still counts as updated. With 7 of 10 stored, the notice reports 3 not fetched.
    if (stored >= count)
        updateNotice_ = {filesUpdatedText_, "Files Were Updated", kInformationDialog};
    else
        updateNotice_ = {MakeNotAllUpdatedText(count - stored, count), "Files Not All Updated",
                         kWarningDialog};
}

void Launcher::OpenMainWindow()
{
    // A download window sends more than one ending signal; the start-up ends once.
    if (startupEnded_)
        return;
    // Set before the attempt, so an ending signal still queued does not try again after a failure.
    startupEnded_ = true;
    try {
        LaunchOvMainController();
    } catch (const CL::ChangeLogVersionError& e) {
        // Uses the plain error dialog, so unlike the cases below it changes neither the exit
        // status nor the rule for quitting.
        ShowErrorDialog(
            std::string("Loading show edits failed with the following error: ") + e.what() +
                ". \n\nBecause the error is related to log versioning, you may be able to fix this "
                "issue by downloading the latest version of the application from the VESK website.",
            "Loading Edits Failed");
    } catch (const NoShowData&) {
        ShowNoShowMessage("The show folder " + showFolder_.toStdString() +
                          " holds no show. Check \"showFolder\" in " + settingsFile_.string() + ".");
    } catch (const NoChangeLog& e) {
        ReportUnopenableShow(e, MakeNoChangeLogText(showFolder_.toStdString()));
    } catch (const UnreadableChangeLog& e) {
        ReportUnopenableShow(e, MakeUnreadableChangeLogText(e));
    } catch (const UnreadableShowData& e) {
        ReportUnopenableShow(e, MakeUnreadableShowDataText(e));
    }
}

void Launcher::LaunchOvMainController()
{
    // A second call (a late download completion) would replace the open show and its edits.
    if (mainWindow_)
        return;
    // Ends the worker first, so no file of the show is being written while the main window opens
    // it.
    EndDownload();
    mainWindow_ = std::make_unique<MusicalMainController>(engine_, factory_.get(), showFolder_);
    connect(mainWindow_.get(), &MusicalMainController::Closing, this, &Launcher::ClosingSaveQuery);
    connect(mainWindow_.get(), &MusicalMainController::SaveCompleted, this, &Launcher::CloseAfterSave);
    // Without a download, updateNotice_ was not filled in and no notice appears.
    if (!updateNotice_.text.isEmpty())
        mainWindow_->ShowDialog(updateNotice_.text.toStdString(), updateNotice_.title,
                                updateNotice_.dialogType);
}

void Launcher::RemoveUnfinishedSaves() const
{
    // A save under way in another process holds its file locked, and the file stays.
    const std::vector<std::string> removed = RemoveLeftoverTemporaryFiles(showFolder_.toStdString());
    if (removed.empty())
        return;
    std::string names;
    for (const std::string& name : removed)
        names += (names.empty() ? "" : ", ") + name;
    std::cerr << "Removed " << removed.size() << " temporary file" << (removed.size() == 1 ? "" : "s")
              << " left in the show folder by an unfinished save: " << names << std::endl;
}

void Launcher::CloseApp()
{
    QCoreApplication::exit(0);
}

void Launcher::CloseOnSignal(int signalNumber)
{
    closingSignal_ = signalNumber;
    // Leaves without asking about unsaved edits; the destructor reports them instead. If a message
    // about an unopenable show is up, closeStatus_ already holds the failure status.
    QCoreApplication::exit(closeStatus_);
}

bool Launcher::HasUnsavedEdits() const
{
    return mainWindow_ && mainWindow_->IsEditingAllowed() && mainWindow_->NeedsSave();
}

void Launcher::ClosingSaveQuery()
{
    if (!HasUnsavedEdits()) {
        CloseApp();
        return;
    }
    try {
        // Set before the prompt can be answered, so that the save it starts is recognised as part
        // of closing.
        closePending_ = true;
        ShowSavePrompt();
        QObject* prompt = savePrompt_->GetWindow();
        if (prompt == nullptr)
            return;
        // The exit after saving is indirect: onSaveButton saves, the main window emits
        // SaveCompleted, and CloseAfterSave then ends the program.
        connect(prompt, FlatInputWindowNames::kAccepted, mainWindow_.get(), SLOT(onSaveButton()));
        // The prompt's cancel signal belongs to the button labelled "Close Without Saving", so it
        // exits. Staying open is the negate signal, from the button labelled "Cancel".
        connect(prompt, FlatInputWindowNames::kCancelled, this, SLOT(CloseApp()));
        connect(prompt, FlatInputWindowNames::kNegated, this, SLOT(NegateClose()));
    } catch (const std::exception& e) {
        // Withdrawn, or the next ordinary save would close the program.
        closePending_ = false;
        mainWindow_->onError(e.what(), "Close Failed");
    }
}

void Launcher::CloseAfterSave()
{
    // SaveCompleted also follows ordinary saves, which must leave the program running.
    if (closePending_)
        CloseApp();
}

void Launcher::NegateClose()
{
    closePending_ = false;
}

void Launcher::deleteSavePromptDialog()
{
    // sender() is valid only while a signal is being delivered, so this works as a slot and not as
    // a direct call. Deletion is deferred because the window is still emitting.
    if (QObject* window = sender())
        window->deleteLater();
}

void Launcher::ShowSavePrompt()
{
    // No acceptance callback is given, as the answers are handled through the window's signals.
    // Assigning the new prompt destroys any earlier one, which hides and deletes its window.
    savePrompt_ = std::make_unique<InputDialogController>(
        "You have unsaved changes.  If you quit now, they will be lost forever.", "Unsaved Changes",
        kWarningDialog, qobject_cast<QQuickItem*>(parent()), engine_, nullptr, false);
    savePrompt_->SetConfirmationPreamble(QStringLiteral("Unsaved Changes Detected:"));
    savePrompt_->SetProperty(FlatInputWindowNames::kAcceptButtonText, QStringLiteral("Save and Close"));
    savePrompt_->SetProperty(FlatInputWindowNames::kCancelButtonText, QStringLiteral("Close Without Saving"));
    savePrompt_->SetProperty(FlatInputWindowNames::kNegateButtonText, QStringLiteral("Cancel"));
    savePrompt_->SetProperty(FlatInputWindowNames::kShowNegateButton, true);
    savePrompt_->SetProperty(FlatInputWindowNames::kShowInputField, false);
    savePrompt_->SetProperty(QStringLiteral("visible"), true);
    if (QObject* window = savePrompt_->GetWindow()) {
        // Connected first, so the answer is known before any handler of it runs.
        savePromptAnswered_ = false;
        for (const char* answer : {FlatInputWindowNames::kAccepted, FlatInputWindowNames::kCancelled,
                                   FlatInputWindowNames::kNegated})
            connect(window, answer, this, SLOT(SavePromptAnswered()));
        // Closing the window by its frame produces none of the three answers, so it is watched
        // separately.
        connect(qobject_cast<QQuickWindow*>(window), &QQuickWindow::closing, this,
                &Launcher::SavePromptClosing);
        connect(window, FlatInputWindowNames::kAccepted, this, SLOT(deleteSavePromptDialog()));
        connect(window, FlatInputWindowNames::kCancelled, this, SLOT(deleteSavePromptDialog()));
    }
}

void Launcher::SavePromptAnswered()
{
    savePromptAnswered_ = true;
}

void Launcher::SavePromptClosing()
{
    // A button closes the prompt before it emits its answer: look once that has been delivered.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Still unanswered means the window was closed without a button, which is taken as a
            // wish to stay in the program.
            if (!savePromptAnswered_)
                NegateClose();
        },
        Qt::QueuedConnection);
}

void Launcher::ShowErrorDialog(const std::string& message, const std::string& title)
{
    // Kept in a member because the dialog has to outlive this call.
    errorDialog_ = std::make_unique<DialogController>(message, title, kErrorDialog, nullptr, engine_);
}

void Launcher::ShowNoShowMessage(const std::string& message)
{
    std::cerr << message << std::endl;
    ShowEndingMessage(message, "No Show");
}

void Launcher::ReportUnopenableShow(const std::exception& error, const UnopenableShowText& message)
{
    // The log is written before the message appears, so the report exists however the user then
    // ends the program.
    ErrorLogFile log;
    log.SetFor(*factory_);
    log.Write(error);
    ShowEndingMessage(message.text, message.title);
}

void Launcher::ShowEndingMessage(const std::string& message, const std::string& title)
{
    ShowErrorDialog(message, title);
    // Dismissing the message is the end of the program, which then failed.
    closeStatus_ = kNoShowExitStatus;
    // Otherwise Qt would quit by itself when the message closes, with exit status 0 instead of the
    // failure status.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    auto* window = qobject_cast<QWindow*>(errorDialog_->GetQmlObject());
    if (window == nullptr) {
        // Nothing to dismiss: the program ends as soon as its event loop runs.
        QMetaObject::invokeMethod(
            this, [] { QCoreApplication::exit(kNoShowExitStatus); }, Qt::QueuedConnection);
        return;
    }
    // Follows visibility rather than a button's signal, so any way of dismissing the message ends
    // the program.
    connect(window, &QWindow::visibleChanged, this, [](bool visible) {
        if (!visible)
            QCoreApplication::exit(kNoShowExitStatus);
    });
}

} // namespace vesk::qt
