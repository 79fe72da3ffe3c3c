#include "app/musical_app.h"

#include "app/guarded_application.h"
#include "app/quit_signals.h"
#include "error_log/error_log.h"
#include "factory/player_factory.h"
#include "launcher/launcher.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <fstream>

namespace vesk::qt {

MusicalApp::MusicalApp(int& argc, char** argv, std::unique_ptr<PlayerFactory> factory,
                       ConsoleOpener openConsole)
{
    // The shared images and the QML modules are compiled in and registered at program load.
    OpenConsoleIfAsked(argc, argv, openConsole);
    try {
        Run(argc, argv, std::move(factory));
    } catch (const std::exception& e) {
        WriteErrorLog(e);
        exitStatus_ = 1;
    }
}

MusicalApp::~MusicalApp()
{
    launcher_.reset();
    engine_.reset();
    quitSignals_.reset();
    application_.reset();
}

int MusicalApp::ExitStatus() const
{
    return exitStatus_;
}

void MusicalApp::Run(int& argc, char** argv, std::unique_ptr<PlayerFactory> factory)
{
    version_ = (factory->GetVersionString() + QStringLiteral(" - ") + factory->GetBuildLabel()).toStdString();
    dataFolder_ = factory->GetDataFolder();
    applicationName_ = factory->displayName.toStdString();

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    application_ = std::make_unique<GuardedApplication>(argc, argv);
    application_->SetFailureHandler([this](const std::exception& e) { WriteErrorLog(e); });
    // From here on a quit signal waits for the event loop, also while the launcher starts.
    quitSignals_ = std::make_unique<QuitSignals>();

    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    connect(engine_.get(), &QQmlApplicationEngine::quit, application_.get(), &QCoreApplication::quit,
            Qt::DirectConnection);

    launcher_ = std::make_unique<Launcher>(engine_.get(), std::move(factory));
    connect(quitSignals_.get(), &QuitSignals::Received, launcher_.get(), &Launcher::CloseOnSignal);
    exitStatus_ = application_->exec();
}

void MusicalApp::WriteErrorLog(const std::exception& exception) const
{
    // Before the data folder is known the log goes to the current folder.
    std::ofstream file(dataFolder_ / ErrorLog::fileName, std::ios::out | std::ios::trunc);
    ErrorLog log(file, applicationName_, version_);
    log.LogException(exception);
}

} // namespace vesk::qt
