#include <benchmark/benchmark.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <string>

#include "controller/edit_controller.h"
#include "interface.h"
#include "long_song_show.h"
#include "model/edit_model.h"
#include "platform_testing/temp_folder.h"
#include "show/show_manager.h"
#include "show_fixture.h"
#include "timeline/timeline_controller.h"
#include "vesk_core/events.h"

namespace {

constexpr uint32_t kEditCount = 5000;
constexpr uint32_t kTicksPerEdit = 960;

// The edit panel of the program over the song, driven through its edit controller.
class EditPanelOverLongSong {
public:
    EditPanelOverLongSong()
        : player_(vesk::shell_test::OpenProductInterface(folder_.Path(), settings_.Path()))
        , showManager_(std::make_shared<vesk::ShowManager>(player_))
        , editModel_(std::make_shared<vesk::qt::EditModel>(showManager_, true))
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_);
        component.setData(
            "import QtQuick\nimport com.veskworks.musical_ui\n"
            "Window { width: 1366; height: 500; EditPanel { objectName: \"panel\"; anchors.fill: parent } }",
            QUrl());
        window_.reset(component.create());
        static_cast<QQuickWindow*>(window_.get())->show();
        timeline_ = std::make_unique<vesk::qt::TimelineController>(nullptr, &engine_, player_, showManager_,
                                                                   editModel_, true, true, true);
        edit_ = std::make_unique<vesk::qt::EditController>(
            &engine_, showManager_, editModel_, player_,
            window_->findChild<QQuickItem*>(QStringLiteral("panel")), *timeline_, editingAllowed_, true);
    }
    ~EditPanelOverLongSong()
    {
        edit_.reset();
        timeline_.reset();
        showManager_->Shutdown();
    }

    bool Loaded() const { return editModel_->GetPanelEvents().size() >= kEditCount * 4 / 5; }
    // A cut between two edits, under a new id each time.
    void AddCut()
    {
        const uint32_t start = (next_ % (kEditCount - 1)) * kTicksPerEdit + kTicksPerEdit / 2 + 1;
        edit_->onVeskMakeEvent(CL::Cut(start, start + 100, "cut" + std::to_string(next_++), 0));
    }
    void Undo() { edit_->UndoRequested(); }

private:
    // Two edits to a bar.
    vesk::shell_test::ShowFolder folder_{
        vesk::bench::LongSongShow(kEditCount, kTicksPerEdit, kEditCount / 2 + 2)};
    vesk::fixtures::TempFolder settings_;
    std::shared_ptr<Interface> player_;
    std::shared_ptr<vesk::ShowManager> showManager_;
    std::shared_ptr<vesk::qt::EditModel> editModel_;
    QQmlEngine engine_;
    std::unique_ptr<QObject> window_;
    std::unique_ptr<vesk::qt::TimelineController> timeline_;
    std::unique_ptr<vesk::qt::EditController> edit_;
    bool editingAllowed_ = true;
    uint32_t next_ = 0;
};

void EditWithRefresh(benchmark::State& state)
{
    EditPanelOverLongSong panel;
    if (!panel.Loaded()) {
        state.SkipWithError("the song's edits did not load");
        return;
    }
    for (auto _ : state) {
        panel.AddCut();
        state.PauseTiming();
        panel.Undo();
        state.ResumeTiming();
    }
    state.SetLabel("target: under 16 ms an edit");
}

void UndoWithRefresh(benchmark::State& state)
{
    EditPanelOverLongSong panel;
    if (!panel.Loaded()) {
        state.SkipWithError("the song's edits did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        panel.AddCut();
        state.ResumeTiming();
        panel.Undo();
    }
    state.SetLabel("target: under 16 ms an undo");
}

BENCHMARK(EditWithRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoWithRefresh)->Unit(benchmark::kMillisecond);

} // namespace
