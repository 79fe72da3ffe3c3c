// The edit tools opened from the main window and the edits made in it: drags, selections from
// the timeline, attacca states and select all.

#include "main_window/musical_main_controller.h"

#include <QDebug>
#include <QMetaObject>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>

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
constexpr uint8_t markerCode = 69;
constexpr uint8_t oscCueCode = 83;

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

using EditSlot = void (MusicalMainController::*)(cmn::VeskEvent*);

// The edit slot of each kind of edit that has a tool.
const std::map<uint8_t, EditSlot>& EditSlotsByCode()
{
    static const std::map<uint8_t, EditSlot> editSlots{
        {64, &MusicalMainController::onVampEdit},    {65, &MusicalMainController::onRepeatEdit},
        {66, &MusicalMainController::onCutEdit},     {67, &MusicalMainController::onTransposeEdit},
        {68, &MusicalMainController::onTempoEdit},   {markerCode, &MusicalMainController::onMarkerEdit},
        {76, &MusicalMainController::onClickEdit},   {77, &MusicalMainController::onSkipEdit},
        {78, &MusicalMainController::onCaesuraEdit}, {oscCueCode, &MusicalMainController::onOscEdit},
    };
    return editSlots;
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
    CloseTool_(caesuraTool_);
    CloseTool_(clickTool_);
    CloseTool_(cutTool_);
    CloseTool_(markerTool_);
    CloseTool_(oscTool_);
    CloseTool_(repeatTool_);
    CloseTool_(skipTool_);
    CloseTool_(tempoTool_);
    CloseTool_(transposeTool_);
    CloseTool_(vampTool_);
}

void MusicalMainController::RunEditSlot_(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        onError(e.what(), editFailedTitle);
    }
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

template <class Tool>
void MusicalMainController::OpenRegionTool_(QPointer<Tool>& tool, int start, int end,
                                            void (Tool::*open)(TL::BarsBeats, TL::BarsBeats),
                                            void (Tool::*closingSignal)(),
                                            void (MusicalMainController::*closingSlot)(),
                                            bool includeClickEdits)
{
    OpenTool_(
        tool,
        [&](Tool& opened) {
            (opened.*open)(BarBeatAt_(start, includeClickEdits), BarBeatAt_(end, includeClickEdits));
        },
        closingSignal, closingSlot, false);
}

template <class Tool>
void MusicalMainController::EditWithTool_(QPointer<Tool>& tool, cmn::VeskEvent* event,
                                          void (Tool::*edit)(cmn::VeskEvent*), void (Tool::*closingSignal)(),
                                          void (MusicalMainController::*closingSlot)())
{
    if (event == nullptr)
        return;
    OpenTool_(
        tool, [&](Tool& opened) { (opened.*edit)(event); }, closingSignal, closingSlot, true);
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
    OpenTool_(
        caesuraTool_,
        [&](CaesuraToolController& tool) {
            tool.onCaesuraButtonClicked(BarBeatAt_(tick, true), player_->GetMinStartTickIndex());
        },
        &CaesuraToolController::caesuraToolClosing, &MusicalMainController::onCaesuraToolClosing, true);
}

void MusicalMainController::onClickButton(int start, int end)
{
    OpenRegionTool_(clickTool_, start, end, &ClickToolController::onClickButtonClicked,
                    &ClickToolController::clickToolClosing, &MusicalMainController::onClickToolClosing,
                    false);
    if (clickTool_)
        ShowClickToolNotice_();
}

void MusicalMainController::onCutButton(int start, int end)
{
    OpenRegionTool_(cutTool_, start, end, &CutToolController::onCutButtonClicked,
                    &CutToolController::cutToolClosing, &MusicalMainController::onCutToolClosing);
}

void MusicalMainController::onMarkerButton(int tick)
{
    OpenTool_(
        markerTool_, [&](MarkerToolController& tool) { tool.onMarkerButtonClicked(BarBeatAt_(tick, true)); },
        &MarkerToolController::markerToolClosing, &MusicalMainController::onMarkerToolClosing, false);
}

void MusicalMainController::onOscButton(int tick)
{
    if (!factory_->oscEnable)
        return;
    OpenTool_(
        oscTool_,
        [&](OscToolController& tool) {
            tool.onToolButtonClicked(BarBeatAt_(tick, true), player_->GetMinStartTickIndex());
        },
        &OscToolController::toolClosing, &MusicalMainController::onOscToolClosing, true);
}

void MusicalMainController::onRepeatButton(int start, int end)
{
    OpenRegionTool_(repeatTool_, start, end, &RepeatToolController::onRepeatButtonClicked,
                    &RepeatToolController::repeatToolClosing, &MusicalMainController::onRepeatToolClosing);
}

void MusicalMainController::onSkipButton(int start, int end)
{
    OpenRegionTool_(skipTool_, start, end, &SkipToolController::onSkipButtonClicked,
                    &SkipToolController::skipToolClosing, &MusicalMainController::onSkipToolClosing);
}

void MusicalMainController::onTempoButton(int start, int end)
{
    OpenRegionTool_(tempoTool_, start, end, &TempoToolController::onTempoButtonClicked,
                    &TempoToolController::tempoToolClosing, &MusicalMainController::onTempoToolClosing);
}

void MusicalMainController::onTransposeButton(int start, int end)
{
    OpenRegionTool_(transposeTool_, start, end, &TransposeToolController::onTransposeButtonClicked,
                    &TransposeToolController::transposeToolClosing,
                    &MusicalMainController::onTransposeToolClosing);
}

void MusicalMainController::onVampButton(int start, int end)
{
    OpenRegionTool_(vampTool_, start, end, &VampToolController::onVampButtonClicked,
                    &VampToolController::vampToolClosing, &MusicalMainController::onVampToolClosing);
}

void MusicalMainController::onCaesuraEdit(cmn::VeskEvent* event)
{
    EditWithTool_(caesuraTool_, event, &CaesuraToolController::onCaesuraEdit,
                  &CaesuraToolController::caesuraToolClosing, &MusicalMainController::onCaesuraToolClosing);
}

void MusicalMainController::onClickEdit(cmn::VeskEvent* event)
{
    EditWithTool_(clickTool_, event, &ClickToolController::onClickEdit,
                  &ClickToolController::clickToolClosing, &MusicalMainController::onClickToolClosing);
}

void MusicalMainController::onCutEdit(cmn::VeskEvent* event)
{
    EditWithTool_(cutTool_, event, &CutToolController::onCutEdit, &CutToolController::cutToolClosing,
                  &MusicalMainController::onCutToolClosing);
}

void MusicalMainController::onMarkerEdit(cmn::VeskEvent* event)
{
    EditWithTool_(markerTool_, event, &MarkerToolController::onMarkerEdit,
                  &MarkerToolController::markerToolClosing, &MusicalMainController::onMarkerToolClosing);
}

void MusicalMainController::onOscEdit(cmn::VeskEvent* event)
{
    if (event == nullptr || !factory_->oscEnable)
        return;
    OpenTool_(
        oscTool_,
        [&](OscToolController& tool) { tool.onToolEdit(event, player_->GetMinStartTickIndex()); },
        &OscToolController::toolClosing, &MusicalMainController::onOscToolClosing, true);
}

void MusicalMainController::onRepeatEdit(cmn::VeskEvent* event)
{
    EditWithTool_(repeatTool_, event, &RepeatToolController::onRepeatEdit,
                  &RepeatToolController::repeatToolClosing, &MusicalMainController::onRepeatToolClosing);
}

void MusicalMainController::onSkipEdit(cmn::VeskEvent* event)
{
    EditWithTool_(skipTool_, event, &SkipToolController::onSkipEdit, &SkipToolController::skipToolClosing,
                  &MusicalMainController::onSkipToolClosing);
}

void MusicalMainController::onTempoEdit(cmn::VeskEvent* event)
{
    EditWithTool_(tempoTool_, event, &TempoToolController::onTempoEdit,
                  &TempoToolController::tempoToolClosing, &MusicalMainController::onTempoToolClosing);
}

void MusicalMainController::onTransposeEdit(cmn::VeskEvent* event)
{
    EditWithTool_(transposeTool_, event, &TransposeToolController::onTransposeEdit,
                  &TransposeToolController::transposeToolClosing,
                  &MusicalMainController::onTransposeToolClosing);
}

void MusicalMainController::onVampEdit(cmn::VeskEvent* event)
{
    EditWithTool_(vampTool_, event, &VampToolController::onVampEdit, &VampToolController::vampToolClosing,
                  &MusicalMainController::onVampToolClosing);
}

void MusicalMainController::onCaesuraToolClosing()
{
    CloseTool_(caesuraTool_);
}

void MusicalMainController::onClickToolClosing()
{
    CloseTool_(clickTool_);
}

void MusicalMainController::onCutToolClosing()
{
    CloseTool_(cutTool_);
}

void MusicalMainController::onMarkerToolClosing()
{
    CloseTool_(markerTool_);
}

void MusicalMainController::onOscToolClosing()
{
    CloseTool_(oscTool_);
}

void MusicalMainController::onRepeatToolClosing()
{
    CloseTool_(repeatTool_);
}

void MusicalMainController::onSkipToolClosing()
{
    CloseTool_(skipTool_);
}

void MusicalMainController::onTempoToolClosing()
{
    CloseTool_(tempoTool_);
}

void MusicalMainController::onTransposeToolClosing()
{
    CloseTool_(transposeTool_);
}

void MusicalMainController::onVampToolClosing()
{
    CloseTool_(vampTool_);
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
    if (event == nullptr)
        return;
    const auto& editSlots = EditSlotsByCode();
    const auto found = editSlots.find(event->code());
    if (found != editSlots.end())
        (this->*found->second)(event);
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
        if (event->code() != markerCode) {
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
