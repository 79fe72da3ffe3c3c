// The edit tools opened from the main window and the edits made in it: drags, selections from
// the timeline, attacca states and select all.

#include "main_window/musical_main_controller.h"

#include <QMetaObject>
#include <QVariant>

#include <exception>

#include "controller/edit_controller.h"
#include "dialogs/dialog_controller.h"
#include "dialogs/dialog_queue.h"
#include "dialogs/dialog_type.h"
#include "factory/player_factory.h"
#include "interface.h"
#include "main_window/edit_tool_opener.h"
#include "main_window/musical_main_names.h"
#include "main_window/qml_signatures.h"
#include "model/edit_model.h"
#include "settings/app_settings.h"
#include "show/show_manager.h"
#include "timeline/timeline_controller.h"
#include "tools/click_tool_controller.h"
#include "vesk_core/events.h"

namespace vesk::qt {

namespace {

// Links the main window's edit buttons, the edit controller and the timeline to the tools that
// change a show. Button, edit and closing slots are thin: they pass an event code to a temporary
// EditToolOpener, which works on this controller, so tool state outlives the opener. Edits made
// without a tool, such as drags, attacca changes and selections, go to the edit controller, player
// or timeline inside RunEditSlot_, which turns standard exceptions into an error message.
// ConnectEditTools_ sets up the signal paths and ReleaseEditTools_ closes the tools.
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

} // namespace

// Can be called repeatedly: existing connections are not doubled, while an edit controller that
// has been replaced since the last call gets connected.
void MusicalMainController::ConnectEditTools_()
{
    QObject* window = GetQmlObject();
    const auto unique = Qt::UniqueConnection;
    // The table pairs signals and slots by signature text, so a renamed slot or changed parameter
    // list must be changed there too; the compiler does not check it.
    for (const SignatureConnection& button : toolButtons)
        ConnectBySignature(window, button.signal, this, button.method, unique);
    // The OSC button is connected only where the factory enables it, so otherwise pressing it does
    // not reach onOscButton.
    if (factory_->oscEnable)
        ConnectBySignature(window, names::oscButtonPressedSignal, this, "onOscButton(int)", unique);
    if (editController_) {
        EditController* edits = editController_.get();
        // These string-based connections are matched by the written type names at run time. The
        // spelling, including std::string and the cmn:: prefix, has to agree with the declarations
        // or the connection fails.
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
    EditToolOpener(*this).CloseAll();
}

// Qt does not support exceptions leaving a slot, so edit slots run their work through here. Only
// types derived from std::exception are caught. Calls may nest: the innermost one reports the
// failure and its caller carries on.
void MusicalMainController::RunEditSlot_(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        onError(e.what(), editFailedTitle);
    }
}

// A caesura sits at a single point, so its tick is given as both start and end: a press at tick
// 480 asks for the range 480 to 480. Markers and OSC events do the same.
void MusicalMainController::onCaesuraButton(int tick)
{
    EditToolOpener(*this).Create(CL::Caesura::evt_code, tick, tick);
}

void MusicalMainController::onClickButton(int start, int end)
{
    EditToolOpener(*this).Create(CL::Click::evt_code, start, end);
    // Checked after Create, so the notice appears only if a click tool exists by then.
    if (clickTool_)
        ShowClickToolNotice_();
}

void MusicalMainController::onCutButton(int start, int end)
{
    EditToolOpener(*this).Create(CL::Cut::evt_code, start, end);
}

void MusicalMainController::onMarkerButton(int tick)
{
    EditToolOpener(*this).Create(CL::Marker::evt_code, tick, tick);
}

void MusicalMainController::onOscButton(int tick)
{
    EditToolOpener(*this).Create(CL::Osc::evt_code, tick, tick);
}

void MusicalMainController::onRepeatButton(int start, int end)
{
    EditToolOpener(*this).Create(CL::Repeat::evt_code, start, end);
}

// The skip button, edit and closing slots all use the Fermata event code. The three must stay on
// the same code, or a tool opened by one would not be found by the others.
void MusicalMainController::onSkipButton(int start, int end)
{
    EditToolOpener(*this).Create(CL::Fermata::evt_code, start, end);
}

void MusicalMainController::onTempoButton(int start, int end)
{
    EditToolOpener(*this).Create(CL::TempoScale::evt_code, start, end);
}

void MusicalMainController::onTransposeButton(int start, int end)
{
    EditToolOpener(*this).Create(CL::Transpose::evt_code, start, end);
}

void MusicalMainController::onVampButton(int start, int end)
{
    EditToolOpener(*this).Create(CL::Vamp::evt_code, start, end);
}

// The edit slots hand over an existing event in place of a tick range, so the tool opens on that
// event and not on a new one.
void MusicalMainController::onCaesuraEdit(cmn::VeskEvent* event)
{
    EditToolOpener(*this).Edit(CL::Caesura::evt_code, event);
}

void MusicalMainController::onClickEdit(cmn::VeskEvent* event)
{
    EditToolOpener(*this).Edit(CL::Click::evt_code, event);
}

void MusicalMainController::onCutEdit(cmn::VeskEvent* event)
{
    EditToolOpener(*this).Edit(CL::Cut::evt_code, event);
}

void MusicalMainController::onMarkerEdit(cmn::VeskEvent* event)
{
    EditToolOpener(*this).Edit(CL::Marker::evt_code, event);
}

void MusicalMainController::onOscEdit(cmn::VeskEvent* event)
{
    EditToolOpener(*this).Edit(CL::Osc::evt_code, event);
}

void MusicalMainController::onRepeatEdit(cmn::VeskEvent* event)
{
    EditToolOpener(*this).Edit(CL::Repeat::evt_code, event);
}

void MusicalMainController::onSkipEdit(cmn::VeskEvent* event)
{
    EditToolOpener(*this).Edit(CL::Fermata::evt_code, event);
}

void MusicalMainController::onTempoEdit(cmn::VeskEvent* event)
{
    EditToolOpener(*this).Edit(CL::TempoScale::evt_code, event);
}

void MusicalMainController::onTransposeEdit(cmn::VeskEvent* event)
{
    EditToolOpener(*this).Edit(CL::Transpose::evt_code, event);
}

void MusicalMainController::onVampEdit(cmn::VeskEvent* event)
{
    EditToolOpener(*this).Edit(CL::Vamp::evt_code, event);
}

// Closing is by event code, as opening is, so a closing slot has to name the code its tool was
// opened with.
void MusicalMainController::onCaesuraToolClosing()
{
    EditToolOpener(*this).Close(CL::Caesura::evt_code);
}

void MusicalMainController::onClickToolClosing()
{
    EditToolOpener(*this).Close(CL::Click::evt_code);
}

void MusicalMainController::onCutToolClosing()
{
    EditToolOpener(*this).Close(CL::Cut::evt_code);
}

void MusicalMainController::onMarkerToolClosing()
{
    EditToolOpener(*this).Close(CL::Marker::evt_code);
}

void MusicalMainController::onOscToolClosing()
{
    EditToolOpener(*this).Close(CL::Osc::evt_code);
}

void MusicalMainController::onRepeatToolClosing()
{
    EditToolOpener(*this).Close(CL::Repeat::evt_code);
}

void MusicalMainController::onSkipToolClosing()
{
    EditToolOpener(*this).Close(CL::Fermata::evt_code);
}

void MusicalMainController::onTempoToolClosing()
{
    EditToolOpener(*this).Close(CL::TempoScale::evt_code);
}

void MusicalMainController::onTransposeToolClosing()
{
    EditToolOpener(*this).Close(CL::Transpose::evt_code);
}

void MusicalMainController::onVampToolClosing()
{
    EditToolOpener(*this).Close(CL::Vamp::evt_code);
}

void MusicalMainController::ShowClickToolNotice_()
{
    // A factory can switch this notice off altogether; the click tool itself still opens.
    if (factory_->suppressClickToolNotification)
        return;
    // The dialog is handed over as a unique_ptr, so this controller keeps no pointer to it and has
    // nothing to delete.
    dialogs_->Show(std::make_unique<DialogController>(
        clickToolNoticeText, "About Click in " + factory_->displayName.toStdString(), informationDialogType,
        GetQmlObject(), GetEngine(), userSettings_, true, clickToolNoticeName));
}

// Picks the tool from the event's own code, so one slot serves every kind of event; null is
// ignored.
void MusicalMainController::onEditButton(cmn::VeskEvent* event)
{
    if (event != nullptr)
        EditToolOpener(*this).Edit(event->code(), event);
}

void MusicalMainController::onEditDoubleClicked()
{
    // With no event selected, a null pointer is passed on and onEditButton drops it.
    if (editController_)
        onEditButton(editController_->GetEditModel()->GetSelectedEvent());
}

// Common follow-up to a changed edit, also called after a successful drag. Without an edit
// controller it does nothing.
void MusicalMainController::onEditValueUpdated()
{
    RunEditSlot_([&] {
        if (editController_)
            editController_->UpdateAfterEdit({});
    });
}

// Takes an event dropped at a new tick range. The two flags go unchanged to MoveDroppedEvent,
// whose result decides between restoring the timeline and updating after the edit.
void MusicalMainController::onVeskEditDragged(const cmn::VeskEvent* event, int start, int end,
                                              bool adjustLeft, bool adjustRight)
{
    if (event == nullptr || !editController_)
        return;
    RunEditSlot_([&] {
        if (!editController_->MoveDroppedEvent(*event, start, end, adjustLeft, adjustRight)) {
            // Nothing moved (it lands where it was, or the editor refused it): the change log
            // stays as it was, and the dragged item goes back to where its edit is.
            if (timeline_)
                timeline_->RebuildItems();
            return;
        }
        // This has its own RunEditSlot_, so a failure in the update is reported there once and
        // does not reach the outer handler.
        onEditValueUpdated();
    });
}

// Brings a selection made outside the edit lists into them. Markers and other events have separate
// lists, and the opposite one is cleared first so that an old selection does not remain beside the
// new one.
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

// The reverse direction: a marker picked in the edit controller is selected in the timeline, and
// the event list loses its selection. Either part is skipped if its controller is absent.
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
        // The player gets the new state first; if that throws, the change log is not marked as
        // modified.
        player_->SetAttacca(songNumber, state);
        if (editController_)
            editController_->SetChangeLogModified();
    });
}

// Selects the whole current song by sending its audio start and end ticks to the window. For a
// song running from tick 0 to 7680, the selection start becomes 0 and the end 7680.
void MusicalMainController::onSelectAllRequested_()
{
    RunEditSlot_([&] {
        const std::string song = player_->GetCurrentSongNumber();
        const QVariant start = player_->GetSongAudioStartTick(song);
        // Both ticks are read before the window is touched, so an exception from the player leaves
        // the existing selection whole.
        const QVariant end = player_->GetSongAudioEndTick(song);
        QObject* window = GetQmlObject();
        // Untyped parameters of QML functions are seen from C++ as QVariant, so the ticks are
        // passed in that type; an argument of another type would not match the method.
        MethodBySignature(window, names::setSelectionStartFunction).invoke(window, Q_ARG(QVariant, start));
        MethodBySignature(window, names::setSelectionEndFunction).invoke(window, Q_ARG(QVariant, end));
    });
}

} // namespace vesk::qt
