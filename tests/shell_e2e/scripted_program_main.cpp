// The program as built, with a scripted user inside it: dismisses the start-up messages, with
// --edit makes one edit (cycles the first song's attacca state in the song list), presses Play,
// and closes the main window when standard input ends; with --stall the GUI thread stops
// answering once Play is pressed instead. It says on standard output when it presses Play. A step
// that fails is written to standard error and ends the program with status 2.

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

#include <unistd.h>

#include "app/quenta_app.h"
#include "scripted_program.h"
#include "window_driver.h"

namespace {

vesk::e2e::Script script;

void Fail(const char* why)
{
    std::cerr << "Scripted user: " << why << std::endl;
    QCoreApplication::exit(vesk::e2e::kScriptFailed);
}

void CloseWhenInputEnds(QQuickWindow* window)
{
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, window);
    QObject::connect(input, &QSocketNotifier::activated, window, [window, input] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) > 0)
            return;
        input->setEnabled(false);
        window->close();
    });
}

void Act()
{
    if (!window_driver::DismissMessages())
        return Fail("a start-up message stays on screen");
    QQuickWindow* window = window_driver::FindWindow(QStringLiteral("Quenta - "));
    if (window == nullptr)
        return Fail("no main window");
    if (script.makeEdit && !window_driver::Click(window, QStringLiteral("stateIcon")))
        return Fail("no song state to click");
    std::cout << vesk::e2e::kPlayLine << std::chrono::steady_clock::now().time_since_epoch().count()
              << std::endl;
    if (!window_driver::Click(window, QStringLiteral("playButton")))
        return Fail("no Play button to click");
    if (script.stallAfterPlay)
        std::this_thread::sleep_for(std::chrono::hours(1));
    CloseWhenInputEnds(window);
}

// Runs when the program creates its Qt application; the first event then comes after the
// launcher has opened the main window.
void ScheduleUser()
{
    QTimer::singleShot(0, &Act);
}

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        script.makeEdit = script.makeEdit || std::strcmp(argv[i], vesk::e2e::kEditOption) == 0;
        script.stallAfterPlay = script.stallAfterPlay || std::strcmp(argv[i], vesk::e2e::kStallOption) == 0;
    }
    qAddPreRoutine(&ScheduleUser);
    int programArgc = 1;
    vesk::qt::QuentaApp program(programArgc, argv);
    return program.ExitStatus();
}
