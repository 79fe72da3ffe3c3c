#include <benchmark/benchmark.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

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
constexpr uint32_t kTicksPerEdit = 960;

// One song whose edits of every list kind follow each other, two to a 4/4 bar.
vesk::fixtures::ShowBuilder ShowOfManyEdits()
{
    vesk::fixtures::ShowBuilder show("Lantern Players", "Long Show");
    show.Network({.name = "Lights", .id = "n1"});
    auto& song = show.AddSong("1", "Long Song").Meter(0, 4, 4).Tempo(0, 120).Bars(kEditCount / 2 + 1);
    for (uint32_t i = 0; i < kEditCount; ++i) {
        const uint32_t start = i * kTicksPerEdit;
        const uint32_t end = start + kTicksPerEdit / 2;
        const std::string id = "e" + std::to_string(i);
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
            song.Event(CL::Osc(start, id, CL::OscProperties("/vesk/sfx/Rain/play", "n1")));
            break;
        }
    }
    return show;
}

QQuickItem* FindListView(QQuickItem* list)
{
    for (QQuickItem* child : list->findChildren<QQuickItem*>())
        if (child->inherits("QQuickListView"))
            return child;
    return nullptr;
}

// Reloads the song's edits from the player, makes the rows and lays the shown rows out again.
void FullEventListRebuild(benchmark::State& state)
{
    vesk::shell_test::ShowFolder folder(ShowOfManyEdits());
    vesk::fixtures::TempFolder settings;
    std::shared_ptr<Interface> player =
        vesk::shell_test::OpenProductInterface(folder.Path(), settings.Path());
    auto showManager = std::make_shared<vesk::ShowManager>(player);
    vesk::qt::EditModel editModel(showManager, true);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport com.veskworks.musical_ui\n"
        "Window { width: 600; height: 600; EventListView { objectName: \"list\"; anchors.fill: parent } }",
        QUrl());
    std::unique_ptr<QObject> window(component.create());
    static_cast<QQuickWindow*>(window.get())->show();
    auto* list = window->findChild<QQuickItem*>(QStringLiteral("list"));
    QQuickItem* listView = FindListView(list);
    if (!listView) {
        state.SkipWithError("no list view");
        return;
    }
    vesk::qt::EventListController controller(list, &editModel);
    if (controller.GetModel().rowCount() != static_cast<int>(kEditCount)) {
        state.SkipWithError("the song's edits did not load");
        return;
    }
    for (auto _ : state) {
        controller.Refresh();
        QMetaObject::invokeMethod(listView, "forceLayout");
    }
    state.SetLabel("target: under 50 ms a rebuild");
    showManager->Shutdown();
}

BENCHMARK(FullEventListRebuild)->Unit(benchmark::kMillisecond);

} // namespace
