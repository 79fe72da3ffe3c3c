// The edit tools opened from the main window and the edits made in it: drags, selections from
// the timeline, attacca states and select all.

#include "main_window/musical_main_controller.h"

#include <QDebug>
#include <QMetaObject>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <tuple>

#include "controller/edit_controller.h"
#include "dialogs/dialog_controller.h"
#include "dialogs/dialog_queue.h"
#include "dialogs/dialog_type.h"
#include "factory/player_factory.h"
#include "interface.h"
#include "main_window/musical_main_names.h"
#include "main_window/qml_signatures.h"
#include "model/edit_model.h"
#include "settings/app_settings.h"
#include "show/show_manager.h"
#include "timeline/timeline_controller.h"
#include "vesk_core/events.h"
#include "tools/caesura_tool_controller.h"
#include "tools/click_tool_controller.h"
#include "tools/cut_tool_controller.h"
#include "tools/marker_tool_controller.h"
#include "tools/osc_tool_controller.h"
#include "tools/repeat_tool_controller.h"
#include "tools/skip_tool_controller.h"
#include "tools/tempo_tool_controller.h"
#include "tools/transpose_tool_controller.h"
#include "tools/vamp_tool_controller.h"

namespace vesk::qt {

namespace {

constexpr char editFailedTitle[] = "Edit Failed";

namespace names = musical_main;

// The window's tool buttons, and the slots they reach.
constexpr SignatureConnection toolButtons[] = {
    {names::caesuraButtonPressedSignal, "onCaesuraButton(int)"},
    {names::markerButtonPressedSignal, "onMarkerButton(int)"},
    {names::skipButtonPressedSignal, "onSkipButton(int,int)"},
    {names::vampButtonPressedSignal, "onVampButton(int,int)"},
    {names::cutButtonPressedSignal, "onCutButton(int,int)"},
    {names::transposeButtonPressedSignal, "onTransposeButton(int,int)"},
    {names::tempoButtonPressedSignal, "onTempoButton(int,int)"},
    {names::repeatButtonPressedSignal, "onRepeatButton(int,int)"},
    {names::clickButtonPressedSignal, "onClickButton(int,int)"},
};

constexpr char clickToolNoticeText[] =
    "While there is no audible click track present in Orvelo, this feature changes the resolution of where "
    "you can place events in the timeline to allow for more precise editing. Be aware any edits made to the "
    "click in Orvelo will affect the click track in Quenta.";
constexpr char clickToolNoticeName[] = "ClickToolNotification";

// One kind of edit that has a tool window.
template <class Tool>
struct ToolKind {
    std::uint8_t eventCode;
    QPointer<Tool> MusicalMainController::*tool;
    void (Tool::*closingSignal)();
    void (MusicalMainController::*closingSlot)();
    // Opens the tool to create an edit between two bars and beats (a tool placed at one point
    // takes the first).
    void (*create)(Tool&, TL::BarsBeats start, TL::BarsBeats end, Interface& player);
    // Opens the tool on an existing edit of its kind.
    void (*edit)(Tool&, cmn::VeskEvent* event, Interface& player);
    // The pickers offer a beat per click inside the song's click changes.
    bool includeClickEdits = true;
    // A tool opened to create an edit shows each change on the timeline as it is made.
    bool followValuesWhenCreating = false;
    // Only when the product has OSC.
    bool oscOnly = false;
};

template <class Tool, void (Tool::*Open)(TL::BarsBeats, TL::BarsBeats)>
void CreateOverRegion(Tool& tool, TL::BarsBeats start, TL::BarsBeats end, Interface&)
{
    (tool.*Open)(start, end);
}

template <class Tool, void (Tool::*Edit)(cmn::VeskEvent*)>
void EditEvent(Tool& tool, cmn::VeskEvent* event, Interface&)
{
    (tool.*Edit)(event);
}

} // namespace

void MusicalMainController::ConnectEditTools_()
{
    QObject* window = GetQmlObject();
    const auto unique = Qt::UniqueConnection;
    for (const SignatureConnection& button : toolButtons)
        ConnectBySignature(window, button.signal, this, button.method, unique);
    if (factory_->oscEnable)
        ConnectBySignature(window, names::oscButtonPressedSignal, this, "onOscButton(int)", unique);
    if (editController_) {
        EditController* edits = editController_.get();
        connect(edits, SIGNAL(AttaccaStateChanged(std::string, UInt8)), this,
                SLOT(onAttaccaStageChanged(std::string, UInt8)), unique);
        connect(edits, SIGNAL(EditButtonSignal(cmn::VeskEvent*)), this, SLOT(onEditButton(cmn::VeskEvent*)),
                unique);
        connect(edits, &EditController::MarkerItemChangedSignal, this,
                &MusicalMainController::onMarkerItemChanged, unique);
    }
}

void MusicalMainController::ReleaseEditTools_()
{
    ForEachToolKind_([this](const auto& kind) { CloseTool_(this->*kind.tool); });
}

void MusicalMainController::RunEditSlot_(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        onError(e.what(), editFailedTitle);
    }
}

template <class Visit>
void MusicalMainController::ForEachToolKind_(Visit visit)
{
    using Main = MusicalMainController;
    static const auto kinds = std::make_tuple(
        ToolKind<CaesuraToolController>{
            .eventCode = CL::Caesura::evt_code,
            .tool = &Main::caesuraTool_,
            .closingSignal = &CaesuraToolController::caesuraToolClosing,
            .closingSlot = &Main::onCaesuraToolClosing,
            .create = [](CaesuraToolController& tool, TL::BarsBeats at, TL::BarsBeats, Interface& player) {
                tool.onCaesuraButtonClicked(at, player.GetMinStartTickIndex());
            },
            .edit = &EditEvent<CaesuraToolController, &CaesuraToolController::onCaesuraEdit>,
            .followValuesWhenCreating = true},
        ToolKind<ClickToolController>{
            .eventCode = CL::Click::evt_code,
            .tool = &Main::clickTool_,
            .closingSignal = &ClickToolController::clickToolClosing,
            .closingSlot = &Main::onClickToolClosing,
            .create = &CreateOverRegion<ClickToolController, &ClickToolController::onClickButtonClicked>,
            .edit = &EditEvent<ClickToolController, &ClickToolController::onClickEdit>,
            .includeClickEdits = false},
        ToolKind<CutToolController>{
            .eventCode = CL::Cut::evt_code,
            .tool = &Main::cutTool_,
            .closingSignal = &CutToolController::cutToolClosing,
            .closingSlot = &Main::onCutToolClosing,
            .create = &CreateOverRegion<CutToolController, &CutToolController::onCutButtonClicked>,
            .edit = &EditEvent<CutToolController, &CutToolController::onCutEdit>},
        ToolKind<MarkerToolController>{
            .eventCode = CL::Marker::evt_code,
            .tool = &Main::markerTool_,
            .closingSignal = &MarkerToolController::markerToolClosing,
            .closingSlot = &Main::onMarkerToolClosing,
            .create = [](MarkerToolController& tool, TL::BarsBeats at, TL::BarsBeats,
                         Interface&) { tool.onMarkerButtonClicked(at); },
            .edit = &EditEvent<MarkerToolController, &MarkerToolController::onMarkerEdit>},
        ToolKind<OscToolController>{
            .eventCode = CL::Osc::evt_code,
            .tool = &Main::oscTool_,
            .closingSignal = &OscToolController::toolClosing,
            .closingSlot = &Main::onOscToolClosing,
            .create = [](OscToolController& tool, TL::BarsBeats at, TL::BarsBeats, Interface& player) {
                tool.onToolButtonClicked(at, player.GetMinStartTickIndex());
            },
            .edit = [](OscToolController& tool, cmn::VeskEvent* event,
                       Interface& player) { tool.onToolEdit(event, player.GetMinStartTickIndex()); },
            .followValuesWhenCreating = true,
            .oscOnly = true},
        ToolKind<RepeatToolController>{
            .eventCode = CL::Repeat::evt_code,
            .tool = &Main::repeatTool_,
            .closingSignal = &RepeatToolController::repeatToolClosing,
            .closingSlot = &Main::onRepeatToolClosing,
            .create = &CreateOverRegion<RepeatToolController, &RepeatToolController::onRepeatButtonClicked>,
            .edit = &EditEvent<RepeatToolController, &RepeatToolController::onRepeatEdit>},
        ToolKind<SkipToolController>{
            .eventCode = CL::Fermata::evt_code,
            .tool = &Main::skipTool_,
            .closingSignal = &SkipToolController::skipToolClosing,
            .closingSlot = &Main::onSkipToolClosing,
            .create = &CreateOverRegion<SkipToolController, &SkipToolController::onSkipButtonClicked>,
            .edit = &EditEvent<SkipToolController, &SkipToolController::onSkipEdit>},
        ToolKind<TempoToolController>{
            .eventCode = CL::TempoScale::evt_code,
            .tool = &Main::tempoTool_,
            .closingSignal = &TempoToolController::tempoToolClosing,
            .closingSlot = &Main::onTempoToolClosing,
            .create = &CreateOverRegion<TempoToolController, &TempoToolController::onTempoButtonClicked>,
            .edit = &EditEvent<TempoToolController, &TempoToolController::onTempoEdit>},
        ToolKind<TransposeToolController>{
            .eventCode = CL::Transpose::evt_code,
            .tool = &Main::transposeTool_,
            .closingSignal = &TransposeToolController::transposeToolClosing,
            .closingSlot = &Main::onTransposeToolClosing,
            .create =
                &CreateOverRegion<TransposeToolController, &TransposeToolController::onTransposeButtonClicked>,
            .edit = &EditEvent<TransposeToolController, &TransposeToolController::onTransposeEdit>},
        ToolKind<VampToolController>{
            .eventCode = CL::Vamp::evt_code,
            .tool = &Main::vampTool_,
            .closingSignal = &VampToolController::vampToolClosing,
            .closingSlot = &Main::onVampToolClosing,
            .create = &CreateOverRegion<VampToolController, &VampToolController::onVampButtonClicked>,
            .edit = &EditEvent<VampToolController, &VampToolController::onVampEdit>});
    std::apply([&](const auto&... kind) { (visit(kind), ...); }, kinds);
}

void MusicalMainController::CreateWithTool_(std::uint8_t eventCode, int start, int end)
{
    ForEachToolKind_([&](const auto& kind) {
        if (kind.eventCode != eventCode || (kind.oscOnly && !factory_->oscEnable))
            return;
        OpenTool_(
            this->*kind.tool,
            [&](auto& tool) {
                kind.create(tool, BarBeatAt_(start, kind.includeClickEdits), BarBeatAt_(end, kind.includeClickEdits),
                            *player_);
            },
            kind.closingSignal, kind.closingSlot, kind.followValuesWhenCreating);
    });
}

void MusicalMainController::EditWithTool_(std::uint8_t eventCode, cmn::VeskEvent* event)
{
    if (event == nullptr)
        return;
    ForEachToolKind_([&](const auto& kind) {
        if (kind.eventCode != eventCode || (kind.oscOnly && !factory_->oscEnable))
            return;
        OpenTool_(
            this->*kind.tool, [&](auto& tool) { kind.edit(tool, event, *player_); }, kind.closingSignal,
            kind.closingSlot, true);
    });
}

void MusicalMainController::CloseToolOfKind_(std::uint8_t eventCode)
{
    ForEachToolKind_([&](const auto& kind) {
        if (kind.eventCode == eventCode)
            CloseTool_(this->*kind.tool);
    });
}

template <class Tool, class Open>
void MusicalMainController::OpenTool_(QPointer<Tool>& tool, Open open, void (Tool::*closingSignal)(),
                                      void (MusicalMainController::*closingSlot)(), bool followValues)
{
    RunEditSlot_([&] {
        CloseTool_(tool);
        tool = new Tool(GetEngine(), player_, editController_.get(), GetQmlObject());
        tool->setParent(this);
        connect(tool, &QmlController::error, this, &MusicalMainController::onError);
        open(*tool);
        tool->Connect_();
        connect(tool, closingSignal, this, closingSlot);
        if (followValues)
            connect(tool, &EditToolController::valuesUpdated, this,
                    &MusicalMainController::onEditValueUpdated);
    });
}

// The tool may be the sender of the signal being delivered: it is deleted once that is done. A
// replaced tool's window goes at once, and nothing it still sends reaches this controller.
template <class Tool>
void MusicalMainController::CloseTool_(QPointer<Tool>& tool)
{
    if (!tool)
        return;
    disconnect(tool, nullptr, this, nullptr);
    if (QObject* window = tool->GetQmlObject())
        window->setProperty("visible", false);
    tool->deleteLater();
    tool.clear();
}

TL::BarsBeats MusicalMainController::BarBeatAt_(int tick, bool includeClickEdits) const
{
    return player_->GetBarBeatByTick(static_cast<unsigned>(std::max(0, tick)), includeClickEdits, true);
}

void MusicalMainController::onCaesuraButton(int tick)
{
    CreateWithTool_(CL::Caesura::evt_code, tick, tick);
}

void MusicalMainController::onClickButton(int start, int end)
{
    CreateWithTool_(CL::Click::evt_code, start, end);
    if (clickTool_)
        ShowClickToolNotice_();
}

void MusicalMainController::onCutButton(int start, int end)
{
    CreateWithTool_(CL::Cut::evt_code, start, end);
}

void MusicalMainController::onMarkerButton(int tick)
{
    CreateWithTool_(CL::Marker::evt_code, tick, tick);
}

void MusicalMainController::onOscButton(int tick)
{
    CreateWithTool_(CL::Osc::evt_code, tick, tick);
}

void MusicalMainController::onRepeatButton(int start, int end)
{
    CreateWithTool_(CL::Repeat::evt_code, start, end);
}

void MusicalMainController::onSkipButton(int start, int end)
{
    CreateWithTool_(CL::Fermata::evt_code, start, end);
}

void MusicalMainController::onTempoButton(int start, int end)
{
    CreateWithTool_(CL::TempoScale::evt_code, start, end);
}

void MusicalMainController::onTransposeButton(int start, int end)
{
    CreateWithTool_(CL::Transpose::evt_code, start, end);
}

void MusicalMainController::onVampButton(int start, int end)
{
    CreateWithTool_(CL::Vamp::evt_code, start, end);
}

void MusicalMainController::onCaesuraEdit(cmn::VeskEvent* event)
{
    EditWithTool_(CL::Caesura::evt_code, event);
}

void MusicalMainController::onClickEdit(cmn::VeskEvent* event)
{
    EditWithTool_(CL::Click::evt_code, event);
}

void MusicalMainController::onCutEdit(cmn::VeskEvent* event)
{
    EditWithTool_(CL::Cut::evt_code, event);
}

void MusicalMainController::onMarkerEdit(cmn::VeskEvent* event)
{
    EditWithTool_(CL::Marker::evt_code, event);
}

void MusicalMainController::onOscEdit(cmn::VeskEvent* event)
{
    EditWithTool_(CL::Osc::evt_code, event);
}

void MusicalMainController::onRepeatEdit(cmn::VeskEvent* event)
{
    EditWithTool_(CL::Repeat::evt_code, event);
}

void MusicalMainController::onSkipEdit(cmn::VeskEvent* event)
{
    EditWithTool_(CL::Fermata::evt_code, event);
}

void MusicalMainController::onTempoEdit(cmn::VeskEvent* event)
{
    EditWithTool_(CL::TempoScale::evt_code, event);
}

void MusicalMainController::onTransposeEdit(cmn::VeskEvent* event)
{
    EditWithTool_(CL::Transpose::evt_code, event);
}

void MusicalMainController::onVampEdit(cmn::VeskEvent* event)
{
    EditWithTool_(CL::Vamp::evt_code, event);
}

void MusicalMainController::onCaesuraToolClosing()
{
    CloseToolOfKind_(CL::Caesura::evt_code);
}

void MusicalMainController::onClickToolClosing()
{
    CloseToolOfKind_(CL::Click::evt_code);
}

void MusicalMainController::onCutToolClosing()
{
    CloseToolOfKind_(CL::Cut::evt_code);
}

void MusicalMainController::onMarkerToolClosing()
{
    CloseToolOfKind_(CL::Marker::evt_code);
}

void MusicalMainController::onOscToolClosing()
{
    CloseToolOfKind_(CL::Osc::evt_code);
}

void MusicalMainController::onRepeatToolClosing()
{
    CloseToolOfKind_(CL::Repeat::evt_code);
}

void MusicalMainController::onSkipToolClosing()
{
    CloseToolOfKind_(CL::Fermata::evt_code);
}

void MusicalMainController::onTempoToolClosing()
{
    CloseToolOfKind_(CL::TempoScale::evt_code);
}

void MusicalMainController::onTransposeToolClosing()
{
    CloseToolOfKind_(CL::Transpose::evt_code);
}

void MusicalMainController::onVampToolClosing()
{
    CloseToolOfKind_(CL::Vamp::evt_code);
}

void MusicalMainController::ShowClickToolNotice_()
{
    if (factory_->suppressClickToolNotification)
        return;
    dialogs_->Show(std::make_unique<DialogController>(
        clickToolNoticeText, "About Click in " + factory_->displayName.toStdString(), informationDialogType,
        GetQmlObject(), GetEngine(), userSettings_, true, clickToolNoticeName));
}

void MusicalMainController::onEditButton(cmn::VeskEvent* event)
{
    if (event != nullptr)
        EditWithTool_(event->code(), event);
}

void MusicalMainController::onEditDoubleClicked()
{
    if (editController_)
        onEditButton(editController_->GetEditModel()->GetSelectedEvent());
}

void MusicalMainController::onEditValueUpdated()
{
    RunEditSlot_([&] {
        if (editController_)
            editController_->UpdateAfterEdit({});
    });
}

void MusicalMainController::onVeskEditDragged(const cmn::VeskEvent* event, int start, int end,
                                              bool adjustLeft, bool adjustRight)
{
    if (event == nullptr || !editController_)
        return;
    RunEditSlot_([&] {
        if (!editController_->MoveDroppedEvent(*event, start, end, adjustLeft, adjustRight)) {
            // Nothing moves: the dragged item goes back to where its edit is.
            if (timeline_)
                timeline_->RebuildItems();
            return;
        }
        onEditValueUpdated();
    });
}

void MusicalMainController::onVeskEditSelectedExternally(const cmn::VeskEvent* event)
{
    if (event == nullptr || !editController_)
        return;
    RunEditSlot_([&] {
        if (event->code() != CL::Marker::evt_code) {
            editController_->ClearMarkerListSelection();
            editController_->onVeskEditSelectedExternally(*event);
        } else {
            editController_->ClearEventListSelection();
            editController_->onVeskMarkerSelectedExternally(*event);
        }
    });
}

void MusicalMainController::onMarkerItemChanged(MarkerInfoItem item)
{
    RunEditSlot_([&] {
        if (timeline_)
            timeline_->SelectMarkerItem(item);
        if (editController_)
            editController_->ClearEventListSelection();
    });
}

void MusicalMainController::onAttaccaStageChanged(std::string songNumber, UInt8 state)
{
    RunEditSlot_([&] {
        player_->SetAttacca(songNumber, state);
        if (editController_)
            editController_->SetChangeLogModified();
    });
}

void MusicalMainController::onSelectAllRequested_()
{
    RunEditSlot_([&] {
        const std::string song = player_->GetCurrentSongNumber();
        const QVariant start = player_->GetSongAudioStartTick(song);
        const QVariant end = player_->GetSongAudioEndTick(song);
        QObject* window = GetQmlObject();
        MethodBySignature(window, names::setSelectionStartFunction).invoke(window, Q_ARG(QVariant, start));
        MethodBySignature(window, names::setSelectionEndFunction).invoke(window, Q_ARG(QVariant, end));
    });
}

} // namespace vesk::qt
