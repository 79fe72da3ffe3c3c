// The peer of the program's start-up: a minimal Qt Quick window program, one line of text in a
// window of the main window's size. Prints "first-frame" with the steady clock's nanoseconds at
// its first frame's swap, then quits; with --memory, prints its peak resident memory a while
// after that frame instead, then quits.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "peak_memory.h"

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { width: 1366; height: 768; visible: true; title: \"Peer\"\n"
                    "    Text { anchors.centerIn: parent; text: \"Song: The Lantern Fair\" } }");
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (window == nullptr)
        return 1;
    const bool memory = argc >= 2 && std::strcmp(argv[1], "--memory") == 0;
    std::atomic<bool> reported{false};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&reported, memory, window] {
            if (reported.exchange(true))
                return;
            if (memory) {
                QMetaObject::invokeMethod(
                    window,
                    [window] {
                        QTimer::singleShot(startup_bench::kPeakMemoryAfterFrameMs, window, [] {
                            startup_bench::PrintPeakResident();
                            QCoreApplication::quit();
                        });
                    },
                    Qt::QueuedConnection);
                return;
            }
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf(
                "first-frame %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    return application.exec();
}
