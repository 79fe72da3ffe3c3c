/*
 * Opens and closes the tool windows of ten kinds of edit through one table, in which each row
 * describes a kind by its event code, its tool member in the main controller, its signals and how
 * it is opened. Create, Edit and Close walk the table and act on the row with the given code;
 * CloseAll acts on every row. Open_ builds and connects a tool, and Close_ takes one down. The
 * open tools are held in the main controller's pointers, one per kind, so opening a tool replaces
 * the one of its own kind and leaves the others alone.
 */
#include "main_window/edit_tool_opener.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "controller/edit_controller.h"
#include "factory/player_factory.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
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
#include "vesk_core/events.h"

namespace vesk::qt {

namespace {

// One kind of edit that has a tool window.
template <class Tool>
struct ToolKind {
    // The key that Create, Edit and Close compare. A code without a row does nothing, and the walk
    // does not stop at a match, so two rows with the same code would both act.
    std::uint8_t eventCode;
    // A pointer to a member, not to an object: it is applied to the owner at each call, so the
    // table itself is tied to no controller.
    QPointer<Tool> MusicalMainController::*tool;
    // Stored per row because the signal's name differs between tools. Open_ connects it to
    // closingSlot.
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

// Adapts a tool's member function to the create field. The member is a template argument, so each
// instantiation is an ordinary function whose address fits the field; the player is accepted only
// to match the signature.
template <class Tool, void (Tool::*Open)(TL::BarsBeats, TL::BarsBeats)>
void CreateOverRegion(Tool& tool, TL::BarsBeats start, TL::BarsBeats end, Interface&)
{
    (tool.*Open)(start, end);
}

// The same adapter for the edit field, for tools whose edit call needs nothing but the event.
template <class Tool, void (Tool::*Edit)(cmn::VeskEvent*)>
void EditEvent(Tool& tool, cmn::VeskEvent* event, Interface&)
{
    (tool.*Edit)(event);
}

} // namespace

// Keeps a reference to the controller, which must outlive this object. Its player, factory and
// edit controller are looked up at each call, so they need not be set yet when the opener is
// built.
EditToolOpener::EditToolOpener(MusicalMainController& owner)
    : owner_(owner)
{
}

// Calls visit with each row in table order. The rows are of different types, which is why they sit
// in a tuple and why visit must be a generic callable that compiles for every tool type.
template <class Visit>
void EditToolOpener::ForEachKind_(Visit visit)
{
    using Main = MusicalMainController;
    // Built on first use, once per visitor type, and holds only member pointers, function pointers
    // and flags. The initializers must follow the order of ToolKind's fields, and a field left out
    // keeps its default. The skip tool is found under the code of CL::Fermata.
    static const auto kinds = std::make_tuple(
        ToolKind<CaesuraToolController>{
            .eventCode = CL::Caesura::evt_code,
            .tool = &Main::caesuraTool_,
            .closingSignal = &CaesuraToolController::caesuraToolClosing,
            .closingSlot = &Main::onCaesuraToolClosing,
            .create =
                [](CaesuraToolController& tool, TL::BarsBeats at, TL::BarsBeats, Interface& player) {
                    // CreateOverRegion does not fit here, because the second argument is a tick
                    // index from the player and not the end of a region. A lambda without captures
                    // still converts to the field's function pointer.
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
            .create = [](OscToolController& tool, TL::BarsBeats at, TL::BarsBeats,
                         Interface& player) { tool.onToolButtonClicked(at, player.GetMinStartTickIndex()); },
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
            .create = &CreateOverRegion<TransposeToolController,
                                        &TransposeToolController::onTransposeButtonClicked>,
            .edit = &EditEvent<TransposeToolController, &TransposeToolController::onTransposeEdit>},
        ToolKind<VampToolController>{
            .eventCode = CL::Vamp::evt_code,
            .tool = &Main::vampTool_,
            .closingSignal = &VampToolController::vampToolClosing,
            .closingSlot = &Main::onVampToolClosing,
            .create = &CreateOverRegion<VampToolController, &VampToolController::onVampButtonClicked>,
            .edit = &EditEvent<VampToolController, &VampToolController::onVampEdit>});
    // The comma fold visits the rows from first to last; a return inside a visitor ends only that
    // row's turn.
    std::apply([&](const auto&... kind) { (visit(kind), ...); }, kinds);
}

void EditToolOpener::Create(std::uint8_t eventCode, int start, int end)
{
    ForEachKind_([&](const auto& kind) {
        // With OSC disabled in the factory, a request for an OSC-only kind is dropped without a
        // message.
        if (kind.eventCode != eventCode || (kind.oscOnly && !owner_.factory_->oscEnable))
            return;
        Open_(
            owner_.*kind.tool,
            [&](auto& tool) {
                // Runs inside Open_, after the previous tool of the kind was closed and the new
                // one built. The row's flag applies to both ends, so for the click tool both are
                // converted without the song's click edits.
                kind.create(tool, BarBeatAt_(start, kind.includeClickEdits),
                            BarBeatAt_(end, kind.includeClickEdits), *owner_.player_);
            },
            kind.closingSignal, kind.closingSlot, kind.followValuesWhenCreating);
    });
}

void EditToolOpener::Edit(std::uint8_t eventCode, cmn::VeskEvent* event)
{
    // Without this return, the tool already open for the kind would be closed and a new one handed
    // a null event.
    if (event == nullptr)
        return;
    ForEachKind_([&](const auto& kind) {
        if (kind.eventCode != eventCode || (kind.oscOnly && !owner_.factory_->oscEnable))
            return;
        // An existing edit always has its value changes followed, whatever the row's
        // followValuesWhenCreating says.
        Open_(
            owner_.*kind.tool, [&](auto& tool) { kind.edit(tool, event, *owner_.player_); },
            kind.closingSignal, kind.closingSlot, true);
    });
}

// Needs no OSC test, since Close_ does nothing for a kind whose tool is not open.
void EditToolOpener::Close(std::uint8_t eventCode)
{
    ForEachKind_([&](const auto& kind) {
        if (kind.eventCode == eventCode)
            Close_(owner_.*kind.tool);
    });
}

void EditToolOpener::CloseAll()
{
    ForEachKind_([this](const auto& kind) { Close_(owner_.*kind.tool); });
}

// The tool parameter refers to the controller's own member, so the assignment below is what makes
// the new tool the kind's current one.
template <class Tool, class Open>
void EditToolOpener::Open_(QPointer<Tool>& tool, Open open, void (Tool::*closingSignal)(),
                           void (MusicalMainController::*closingSlot)(), bool followValues)
{
    MusicalMainController* owner = &owner_;
    // The lambda refers to this call's parameters and locals, so RunEditSlot_ has to run it before
    // returning.
    owner->RunEditSlot_([&] {
        // The old tool goes first, while the member still points to it; after the assignment below
        // it could no longer be reached from here.
        Close_(tool);
        tool =
            new Tool(owner->GetEngine(), owner->player_, owner->editController_.get(), owner->GetQmlObject());
        // The controller becomes the parent and deletes the tool with itself if Close_ has not
        // done so before.
        tool->setParent(owner);
        // Connected before open, so an error the tool emits while opening already reaches onError.
        QObject::connect(tool, &QmlController::error, owner, &MusicalMainController::onError);
        // The member and the parent are already set, so if this throws, the tool still has an
        // owner and Close_ can find it.
        open(*tool);
        tool->Connect_();
        // Connected only after open, as is valuesUpdated below, so what the tool emits while
        // taking its first values does not reach these slots.
        QObject::connect(tool, closingSignal, owner, closingSlot);
        if (followValues)
            QObject::connect(tool, &EditToolController::valuesUpdated, owner,
                             &MusicalMainController::onEditValueUpdated);
    });
}

// The tool may be the sender of the signal being delivered: it is deleted once that is done. A
// replaced tool's window goes at once, and nothing it still sends reaches the controller.
template <class Tool>
void EditToolOpener::Close_(QPointer<Tool>& tool)
{
    // The pointer is also null when the tool was deleted elsewhere, for instance by its parent.
    if (!tool)
        return;
    // Comes before the window is hidden, because hiding it may make the tool emit signals that the
    // controller would take for a close by the user.
    QObject::disconnect(tool, nullptr, &owner_, nullptr);
    if (QObject* window = tool->GetQmlObject())
        window->setProperty("visible", false);
    tool->deleteLater();
    // The object lives on until the event loop deletes it, and the pointer would keep naming it
    // until then. Clearing it now makes a second Close_ return early.
    tool.clear();
}

TL::BarsBeats EditToolOpener::BarBeatAt_(int tick, bool includeClickEdits) const
{
    // A negative tick counts as 0: without the clamp, -5 would become 4294967291 as a 32-bit
    // unsigned value. There is no upper limit here, so a tick past the end goes to the player as
    // it is.
    return owner_.player_->GetBarBeatByTick(static_cast<unsigned>(std::max(0, tick)), includeClickEdits,
                                            true);
}

} // namespace vesk::qt
