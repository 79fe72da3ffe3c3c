#pragma once

// Start-up and shut-down controller of the program. Its constructor reads the show settings and
// starts the check of the show's files with the web service; when files are missing or outdated it
// opens the show download window, which writes into the configured show folder. The main window
// opens over the show once the download completes, is cancelled, fails or its window is closed, or
// as soon as the check finds nothing to fetch; it then says "Files Were Updated" only after a
// complete download, and otherwise how many files were not fetched. At the end it handles the main
// window's close request, asking about unsaved edits first, and a quit signal, which asks nothing.
//
// GUI thread only. The check runs in the application's event loop, so a quit request while it
// waits ends the program at once.

#include <QObject>
#include <QString>

#include <exception>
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
class ServerFileCheck;
class ShowDownloaderController;
struct UnopenableShowText;

class Launcher : public QObject {
    Q_OBJECT

public:
    // Starts the start-up: removes the temporary files an unfinished save left in the show folder
    // and returns with the file check under way, or with the message that names the show settings
    // file on screen when no show is set up (dismissing it ends the program with status 1). Once
    // the check is done the download window or the main window opens, or an error dialog shows:
    // "Loading Edits Failed", or a message that ends the program with status 1 when dismissed (no
    // show; no change log; show data or a newest change log that cannot be read, also written to
    // the error log). Other exceptions pass out, to the caller or, once the check is done, to the
    // application's guard of the event loop.
    Launcher(QQmlApplicationEngine* engine, std::unique_ptr<PlayerFactory> factory,
             QObject* parent = nullptr);
    ~Launcher() override;

    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Null until the main window is open (the start-up has then ended).
    MusicalMainController* GetMainWindow() const;
    // Null unless a download runs.
    ShowDownloaderController* GetDownloadWindow() const;

    // Ends the event loop as a close does, without the unsaved-changes prompt: unsaved edits are
    // not saved, and deleting the launcher then says so in one line on standard error. The status
    // is the one a close by the user would give now: 1 while the message of a start-up without a
    // show is up, 0 otherwise.
    void CloseOnSignal(int signalNumber);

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
    struct Notice {
        QString text;
        std::string title;
        int dialogType = 0;
    };

    void StartDownload(DownloadPlan plan, const core::CredentialBytes& credential);
    // Stops and deletes the download window, if any, and sets the notice its outcome gives.
    void EndDownload();
    // LaunchOvMainController, with a change log of a newer format, a folder without a show or
    // change log, or a show file that cannot be read reported in a message; the main window opens
    // once.
    void OpenMainWindow();
    bool HasUnsavedEdits() const;
    // Removes the temporary files an unfinished save left in the show folder, saying so in one
    // line on standard error.
    void RemoveUnfinishedSaves() const;
    void ShowSavePrompt();
    void ShowErrorDialog(const std::string& message, const std::string& title);
    // Shows the message (also on standard error); dismissing it ends the program with status 1.
    void ShowNoShowMessage(const std::string& message);
    // Writes the error log of the show's error and shows the message; dismissing it ends the
    // program with status 1. The show's files stay as they are.
    void ReportUnopenableShow(const std::exception& error, const UnopenableShowText& message);
    void ShowEndingMessage(const std::string& message, const std::string& title);

    std::unique_ptr<InputDialogController> savePrompt_;
    bool savePromptAnswered_ = false;
    bool closePending_ = false;
    // The status a quit signal ends the program with (a close by the user's now), and the signal
    // that ended it, if one did.
    int closeStatus_ = 0;
    int closingSignal_ = 0;
    std::unique_ptr<DialogController> errorDialog_;
    QString filesUpdatedText_;
    Notice updateNotice_;
    QString showFolder_;
    std::filesystem::path settingsFile_;
    std::unique_ptr<ServerFileCheck> fileCheck_;
    bool startupEnded_ = false;
    // Declared before the main window, which keeps a plain pointer to it, so it outlives it.
    std::unique_ptr<PlayerFactory> factory_;
    std::unique_ptr<MusicalMainController> mainWindow_;
    std::unique_ptr<ShowDownloaderController> downloadWindow_;
    QQmlApplicationEngine* engine_ = nullptr;
};

} // namespace vesk::qt
