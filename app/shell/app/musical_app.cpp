#include "app/musical_app.h"

#include "app/guarded_application.h"
#include "app/quit_signals.h"
#include "factory/player_factory.h"
#include "launcher/launcher.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <csignal>

namespace vesk::qt {

MusicalApp::MusicalApp(int& argc, char** argv, std::unique_ptr<PlayerFactory> factory,
                       ConsoleOpener openConsole)
{
    // Before anything starts a thread, so that every thread inherits the block.
    BlockQuitSignals();
    // A write past the file size limit then fails with its reason, which the writers report,
    // instead of ending the program.
    ::signal(SIGXFSZ, SIG_IGN);
    // The shared images and the QML modules are compiled in and registered at program load.
    OpenConsoleIfAsked(argc, argv, openConsole);
    try {
        Run(argc, argv, std::move(factory));
    } catch (const std::exception& e) {
        errorLog_.Write(e);
        exitStatus_ = 1;
    }
}

MusicalApp::~MusicalApp()
{
    // Deleting the launcher releases the show: its outputs are silenced and closed.
    launcher_.reset();
    if (quitSignals_)
        quitSignals_->Silenced(exitStatus_);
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
    errorLog_.SetFor(*factory);

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    application_ = std::make_unique<GuardedApplication>(argc, argv);
    application_->SetFailureHandler([this](const std::exception& e) { errorLog_.Write(e); });
    // A quit signal that came since they were blocked is taken now; it waits for the event loop,
    // also while the launcher starts.
    quitSignals_ = std::make_unique<QuitSignals>();

    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    connect(engine_.get(), &QQmlApplicationEngine::quit, application_.get(), &QCoreApplication::quit,
            Qt::DirectConnection);

    launcher_ = std::make_unique<Launcher>(engine_.get(), std::move(factory));
    connect(quitSignals_.get(), &QuitSignals::Received, launcher_.get(), &Launcher::CloseOnSignal);
    exitStatus_ = application_->exec();
}

} // namespace vesk::qt
