// Opens and saves a change log whose one song holds many edits (30,000 markers by default, spread
// over a short song) at each layer that does so: the core library's reader and writer, the
// player's show open and save, and the main window's open and its edit bar's Save. Prints each
// step's time and the process's peak memory after it (the peak only grows, so a step's share is
// its increase); also one edit of the kind and its undo through the player's editor. Other kinds:
// ambient sound effects, or vamps stored with their end before their start (the player reverses
// them at open; the edit is then a marker).
//   bench_change_log_size [--edits N] [--kind marker|ambient|reversed-vamp]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "controller/edit_controller.h"
#include "factory/quenta_player_factory.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "platform_testing/temp_folder.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "vesk_core/change_log.h"
#include "vesk_core/editor.h"
#include "vesk_core/events.h"
#include "window_engine.h"

Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_musical_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_quenta2_uiPlugin)

namespace {

constexpr int kSaves = 3;
constexpr uint32_t kBars = 14;
constexpr uint32_t kTicksPerBar = 4 * 480;

// One short song (14 bars in 4/4 at 120, as long as the demo show's first) whose edits are
// spread evenly over it, so the main window shows them all at once.
vesk::fixtures::ShowBuilder ShowOfEdits(uint32_t edits, const std::string& kind)
{
    vesk::fixtures::ShowBuilder show("Lantern Players", "Edit Show");
    auto& song = show.AddSong("1", "Long Song").Meter(0, 4, 4).Tempo(0, 120).Bars(kBars).Page(0, 1);
    const uint64_t ticks = uint64_t{kBars} * kTicksPerBar;
    for (uint32_t i = 0; i < edits; ++i) {
        const auto tick = static_cast<uint32_t>(i * ticks / edits);
        const std::string id = "M" + std::to_string(i + 1);
        if (kind == "ambient")
            song.Event(CL::Sfx(tick, tick + 1, id, CL::SfxProperties{"Rain"}, true));
        else if (kind == "reversed-vamp")
            song.Event(CL::Vamp(tick + 1, tick, id, 0));
        else
            song.Event(CL::Marker(tick, "Marker " + std::to_string(i + 1), id));
    }
    return show;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Report(const char* step, const QElapsedTimer& timer)
{
    std::printf("%-22s %7.3f s   peak memory %5.0f MB\n", step,
                static_cast<double>(timer.nsecsElapsed()) / 1e9, PeakMegabytes());
    std::fflush(stdout);
}

std::string LogFileIn(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".logdata")
            return entry.path().string();
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    uint32_t edits = 30'000;
    std::string kind = "marker";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--edits") == 0)
            edits = static_cast<uint32_t>(std::max(1, std::atoi(argv[i + 1])));
        else if (std::strcmp(argv[i], "--kind") == 0)
            kind = argv[i + 1];
    }
    // The program's settings and data stay out of the user's home.
    const vesk::fixtures::TempFolder home;
    qputenv("HOME", QByteArray::fromStdString(home.Path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication application(argc, argv);

    const vesk::shell_test::ShowFolder show(ShowOfEdits(edits, kind));
    QElapsedTimer timer;
    {
        timer.start();
        CL::ChangeLog log(LogFileIn(show.Path()));
        Report("change log read", timer);
        const vesk::fixtures::TempFolder out;
        timer.restart();
        const std::string saved = log.Save(out.Path());
        Report("change log write", timer);
        std::printf("%u edits (%s): the saved change log has %.1f MB\n", edits, kind.c_str(),
                    static_cast<double>(std::filesystem::file_size(saved)) / 1e6);
    }
    {
        const vesk::fixtures::TempFolder settings;
        timer.restart();
        const std::unique_ptr<Interface> player =
            vesk::shell_test::OpenProductInterface(show.Path(), settings.Path());
        Report("player open", timer);
        CL::Editor& editor = *player->GetChangeLogEditor();
        editor.SelectSongLogForEditing("1");
        const uint32_t lastBar = (kBars - 1) * kTicksPerBar;
        timer.restart();
        if (kind == "ambient")
            editor.AddEvent(
                CL::Sfx(lastBar, lastBar + kTicksPerBar / 2, "", CL::SfxProperties{"Bench"}, true));
        else
            editor.AddEvent(CL::Marker(lastBar, "Bench", ""));
        editor.Undo();
        Report("player edit and undo", timer);
        timer.restart();
        player->SaveChangelog(1, 1);
        Report("player save", timer);
    }

    vesk::shell_test::WindowEngine engine;
    vesk::ProductConstants constants = vesk::qt::QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    vesk::shell_test::TestPlayerFactory factory(std::move(constants));
    timer.restart();
    vesk::qt::MusicalMainController controller(engine.Get(), &factory, QString::fromStdString(show.Path()));
    QCoreApplication::processEvents();
    Report("window open", timer);

    QObject* editBar = controller.GetQmlObject()->findChild<QObject*>(QStringLiteral("editBar"));
    for (int save = 0; save < kSaves; ++save) {
        controller.GetEditController()->SetChangeLogModified();
        timer.restart();
        QMetaObject::invokeMethod(editBar, "saveButton");
        QCoreApplication::processEvents();
        Report("window save", timer);
    }
    return 0;
}
