/*
 * Measures how an edit list with thousands of rows copes with a full refresh. A generated show is
 * written to a temporary folder and opened in a player, and a controller fills a QML list in a
 * shown window from that player's edits. The timed loop starts only once the window is exposed and
 * the row count is right; a failed check or an exception marks the benchmark as skipped.
 */
#include <benchmark/benchmark.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "frame_timer.h"
#include "interface.h"
#include "lists/event_list_controller.h"
#include "lists/event_list_model.h"
#include "model/edit_model.h"
#include "platform_testing/temp_folder.h"
#include "show/show_manager.h"
#include "show_fixture.h"
#include "vesk_core/events.h"

namespace {

constexpr uint32_t kEditCount = 5000;
// Half a 4/4 bar at 480 ticks a quarter (4 * 480 = 1,920 ticks a bar).
constexpr uint32_t kTicksPerEdit = 960;

// One song whose edits of every list kind follow each other, two to a 4/4 bar.
vesk::fixtures::ShowBuilder ShowOfManyEdits()
{
    vesk::fixtures::ShowBuilder show("Lantern Players", "Long Show");
    show.Network({.name = "Lights", .id = "n1"});
    // The edits fill 2,500 bars; one more bar follows them.
    auto& song = show.AddSong("1", "Long Song").Meter(0, 4, 4).Tempo(0, 120).Bars(kEditCount / 2 + 1);
    for (uint32_t i = 0; i < kEditCount; ++i) {
        const uint32_t start = i * kTicksPerEdit;
        // Ranges never touch: edit 1 covers 960 to 1,440 and edit 2 starts at 1,920.
        const uint32_t end = start + kTicksPerEdit / 2;
        const std::string id = "e" + std::to_string(i);
        // Each kind gets 5,000 / 8 = 625 edits.
        switch (i % 8) {
        case 0:
            song.Event(CL::Vamp(start, end, id, 0));
            break;
        case 1:
            song.Event(CL::Repeat(start, end, id, 2));
            break;
        case 2:
            song.Event(CL::Cut(start, end, id, 0));
            break;
        case 3:
            song.Event(CL::Transpose(start, end, id, -2));
            break;
        case 4:
            song.Event(CL::TempoScale(start, end, id, 0.95));
            break;
        case 5:
            song.Event(CL::Caesura(start, id));
            break;
        case 6:
            song.Event(CL::Fermata(start, end, id, 0));
            break;
        default:
            // "n1" has to match the id given to Network above.
            song.Event(CL::Osc(start, id, CL::OscProperties("/vesk/sfx/Rain/play", "n1")));
            break;
        }
    }
    return show;
}

// Reloads the song's edits from the player, makes the rows, then the window's next frame lays the
// shown rows out again and draws them; beside the floor, a frame of the window with nothing changed.
void FullEventListRebuild(benchmark::State& state)
{
    // The order of these locals matters, as they are destroyed in reverse: the controller goes
    // before the list and the edit model it was given, and the folders outlast the player that
    // uses them.
    vesk::shell_test::ShowFolder folder(ShowOfManyEdits());
    vesk::fixtures::TempFolder settings;
    std::shared_ptr<Interface> player =
        vesk::shell_test::OpenProductInterface(folder.Path(), settings.Path());
    auto showManager = std::make_shared<vesk::ShowManager>(player);
    vesk::qt::EditModel editModel(showManager, true);

    QQmlEngine engine;
    // Lets the engine find the com.veskworks.musical_ui import in the program's resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport com.veskworks.musical_ui\n"
        "Window { width: 600; height: 600; EventListView { objectName: \"list\"; anchors.fill: parent } }",
        QUrl());
    std::unique_ptr<QObject> window(component.create());
    // The cast holds because the root object in the QML text is a Window.
    auto* quickWindow = static_cast<QQuickWindow*>(window.get());
    quickWindow->show();
    if (!QTest::qWaitForWindowExposed(quickWindow)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    auto* list = window->findChild<QQuickItem*>(QStringLiteral("list"));
    vesk::qt::EventListController controller(list, &editModel);
    // The controller's constructor has already filled the model. Without this check, a show that
    // failed to load would give a fast but meaningless figure for an empty list.
    if (controller.GetModel().rowCount() != static_cast<int>(kEditCount)) {
        state.SkipWithError("the song's edits did not load");
        return;
    }
    vesk::bench::FrameTimer timer(*quickWindow);
    try {
        // Inside the try as well, so that an exception here is reported through the state rather
        // than ending the program.
        timer.Warm();
        for (auto _ : state) {
            timer.Time(state, [&] { controller.Refresh(); });
            timer.TimeFloor();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        // Returns before Report, so a broken run gives no partial figures.
        return;
    }
    timer.Report(state);
    state.SetLabel("target: under 50 ms a rebuild with its frame");
    showManager->Shutdown();
}

// With manual time, an iteration counts only what is set on the state. Time receives the state and
// TimeFloor does not, so the idle frame stays out of the result.
BENCHMARK(FullEventListRebuild)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
