#pragma once

// Start-up and shut-down controller of the program. Its constructor reads the show settings,
// checks the show's files with the web service and, when files are missing or outdated, opens the
// show download window; the main window opens over the show once the download completes, is
// cancelled or its window is closed, or at once when nothing needs fetching. At the end it handles
// the main window's close request, asking about unsaved edits first.
//
// GUI thread only. The file-list request blocks the constructor, while the client's local event
// loop keeps the GUI thread handling events.

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>

#include "vesk_core/core_types.h"

class QQmlApplicationEngine;
struct DownloadPlan;

namespace vesk {
class PlayerFactory;
}

namespace vesk::qt {

class DialogController;
class InputDialogController;
class MusicalMainController;
class ShowDownloaderController;

class Launcher : public QObject {
    Q_OBJECT

public:
    // Runs the start-up: returns with the download window or the main window open, or with an
    // error dialog on screen ("Loading Edits Failed", or the message that names the show settings
    // file when no show is set up; dismissing the latter ends the program with status 1). Other
    // exceptions pass out.
    Launcher(QQmlApplicationEngine* engine, std::unique_ptr<PlayerFactory> factory,
             QObject* parent = nullptr);
    ~Launcher() override;

    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Null until the main window is open.
    MusicalMainController* GetMainWindow() const;
    // Null unless a download runs.
    ShowDownloaderController* GetDownloadWindow() const;

public slots:
    // Closes the download window, if any, and opens the main window once; later calls do nothing.
    void LaunchOvMainController();
    void CloseApp();
    void ClosingSaveQuery();
    void CloseAfterSave();
    void NegateClose();
    void deleteSavePromptDialog();

private slots:
    void SavePromptAnswered();
    // A close that none of the prompt's buttons made is its Cancel.
    void SavePromptClosing();

private:
    void StartDownload(DownloadPlan plan, const core::CredentialBytes& credential);
    void OpenMainWindowAtStart(const std::filesystem::path& settingsFile);
    void ShowSavePrompt();
    void ShowErrorDialog(const std::string& message, const std::string& title);
    // Shows the message (also on standard error); dismissing it ends the program with status 1.
    void ShowNoShowMessage(const std::string& message);

    std::unique_ptr<InputDialogController> savePrompt_;
    bool savePromptAnswered_ = false;
    bool closePending_ = false;
    std::unique_ptr<DialogController> errorDialog_;
    QString updateNotice_;
    QString showFolder_;
    // Declared before the main window, which keeps a plain pointer to it, so it outlives it.
    std::unique_ptr<PlayerFactory> factory_;
    std::unique_ptr<MusicalMainController> mainWindow_;
    std::unique_ptr<ShowDownloaderController> downloadWindow_;
    QQmlApplicationEngine* engine_ = nullptr;
};

} // namespace vesk::qt
