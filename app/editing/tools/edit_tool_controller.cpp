/*
 * Holds what the edit tools share: a bar list built for the song that was current at construction,
 * the filling of the window's pickers from it, and the way back from a picked bar and beat to a
 * tick. Edits pass through ForwardEdit, which refuses them once another song is current, because
 * the ticks would belong to the wrong timeline. To change an existing event, BeginEdit stores a
 * copy of it and ApplyChange later runs the change steps on that copy. Window and picker lookups
 * may yield null, in which case the step concerned is skipped.
 */
#include "tools/edit_tool_controller.h"

#include <QDebug>
#include <QQmlEngine>
#include <QVariantList>

#include <algorithm>
#include <exception>
#include <iostream>
#include <utility>

#include "controller/edit_controller.h"
#include "interface.h"
#include "tools/bar_list_model.h"
#include "tools/tool_window.h"
#include "tools/tool_window_names.h"
#include "vesk_core/editor.h"
#include "vesk_core/events.h"
#include "vesk_ui/bar_and_beat_panel_names.h"
#include "vesk_ui/edit_tool_names.h"

namespace vesk::qt {

using namespace BarAndBeatPanelNames;
using namespace EditToolNames;
using namespace ToolWindowNames;

namespace {

// A missing picker counts as having no selection, which callers detect as a negative index.
int CurrentIndexOf(const QObject* picker)
{
    return picker ? picker->property(kCurrentIndex).toInt() : -1;
}

constexpr char editFailedTitle[] = "Edit Failed";
constexpr char songChangedMessage[] =
    "The edit could not be made because another song was loaded while the edit window was open. "
    "Open the edit window again on the current song.";

// The model reads the sequence only while it is being built, so the local may go away afterwards.
// The model has both a QObject parent and a shared_ptr: the controller's member is released before
// its QObject base deletes children, so no copy of the pointer may outlive the controller.
std::shared_ptr<BarListModel> MakeBarListModel(Interface& player, const std::string& song,
                                               bool includeClickEdits, QObject* parent)
{
    BarListModel::RegisterMetaTypes();
    const TL::TimelineSequence<TL::BarsBeats> sequence = player.GetBarsBeats(song, includeClickEdits);
    return std::make_shared<BarListModel>(parent, &sequence, player.GetCurrentStartTickIndex());
}

QVariantList ToVariantList(const QList<uint>& values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const uint value : values)
        list.append(value);
    return list;
}

// Position of a beat in a beat picker: inside row 0, which may begin with the lead-in beat, the
// beat's position in that row; in any later row the beat number less one.
int BeatIndex(const BarListModel& model, int row, uint32_t beatNumber)
{
    // If the row begins with lead-in beat 2 and holds 2, 3 and 4, beat 3 is at index 1. A beat
    // that is not listed, such as 1, gives -1 and is raised to 0.
    if (row == 0)
        return std::max(0, static_cast<int>(model.GetBeatNumbers(0).indexOf(beatNumber)));
    // Beat 3 gives index 2, which is right only while the row's beats count up from 1 without
    // gaps.
    return beatNumber == 0 ? 0 : static_cast<int>(beatNumber) - 1;
}

} // namespace

// The song number and the bar list are read through player_, so that member must be declared
// before them, and the player must not be null. Both are fixed here: a tool serves one song and
// one start tick for its whole life.
EditToolController::EditToolController(QQmlEngine* engine, const QUrl& windowFile,
                                       EditController* editController, std::shared_ptr<Interface> player,
                                       uint8_t eventCode, QObject* parent, bool includeClickEdits)
    : QmlController(engine, windowFile, parent, true)
    , eventCode_(eventCode)
    , player_(std::move(player))
    , songNumber_(player_->GetCurrentSongNumber())
    , barListModel_(MakeBarListModel(*player_, songNumber_, includeClickEdits, this))
    , editController_(editController)
{
    if (QObject* window = GetQmlObject()) {
        connect(window, kInBarChanged, this, SLOT(inBarBeatChanged_()));
        connect(window, kInBeatChanged, this, SLOT(inBarBeatChanged_()));
    }
}

EditToolController::~EditToolController() = default;

void EditToolController::UpdateShiftInputs() {}

// Recomputes the shift's range for the beat now selected in the in pickers and puts the shift back
// to its minimum, so a shift chosen for one beat is not carried over to another.
void EditToolController::UpdateShiftWithinBeat()
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    const BarListModel& bars = *barListModel_;
    const int barIndex = CurrentIndexOf(FindInWindow(kInBarInput));
    const int beatIndex = CurrentIndexOf(FindInWindow(kInBeatInput));
    if (barIndex < 0 || beatIndex < 0 || barIndex >= bars.rowCount()) {
        window->setProperty(kInShiftEnabled, false);
        return;
    }
    const QString bar = bars.GetBarLabel(barIndex);
    const QList<uint> beats = bars.GetBeatNumbers(barIndex);
    // The beat index can lie past the end of the row when the new bar has fewer beats; the shift
    // properties then keep their values.
    if (beatIndex >= beats.size())
        return;
    const uint beat = beats.at(beatIndex);
    const uint32_t tick = TickOf(bar, static_cast<int>(beat));

    const unsigned maxShift = player_->GetAvailableShiftAfterBarBeat(tick, true);
    window->setProperty(kInShiftMax, maxShift);
    // With no tick free before the next beat there is nothing to shift, so the input is disabled.
    window->setProperty(kInShiftEnabled, maxShift != 0);

    const bool onLeadInBeat =
        bars.HasLeadInBeat() && bar == bars.GetLeadInBarLabel() && beat == bars.GetLeadInBeatNumber();
    const uint32_t leadInTick = bars.GetLeadInBeatTick();
    // A lead-in beat at 1440 with a minimum start of 1500 needs a shift of at least 60. The
    // comparison also keeps the unsigned subtraction from wrapping; on other beats the minimum is
    // 0.
    const uint32_t minShift = onLeadInBeat && minStartTick_ > leadInTick ? minStartTick_ - leadInTick : 0;
    window->setProperty(kInShiftMin, minShift);
    window->setProperty(kInShift, minShift);
}

bool EditToolController::AddEvent(const cmn::VeskEvent& event)
{
    return ForwardEdit("Error adding event:",
                       [&](EditController& edits) { return edits.onVeskMakeEvent(event); });
}

bool EditToolController::EditEventStartEndValues(const cmn::VeskEvent& event, const uint32_t& start,
                                                 const uint32_t& end)
{
    return ForwardEdit("Error editing event:", [&](EditController& edits) {
        return edits.onVeskEditEventStartEndValues(event, start, end);
    });
}

bool EditToolController::EditEventStringValue(const cmn::VeskEvent& event, const std::string& value)
{
    return ForwardEdit("Error editing event:", [&](EditController& edits) {
        return edits.onVeskEditEventStringValues(event, value);
    });
}

bool EditToolController::EditEventIntValue(const cmn::VeskEvent& event, const int& value)
{
    return ForwardEdit("Error editing event:",
                       [&](EditController& edits) { return edits.onVeskEditEventIntValues(event, value); });
}

bool EditToolController::EditEventFloatValue(const cmn::VeskEvent& event, const float& value)
{
    return ForwardEdit("Error editing event:",
                       [&](EditController& edits) { return edits.onVeskEditEventFloatValues(event, value); });
}

bool EditToolController::EditEventSFXPropertyValues(const cmn::VeskEvent& event,
                                                    const CL::SfxProperties& properties)
{
    return ForwardEdit("Error editing event: ", [&](EditController& edits) {
        return edits.EditEventSFXPropertyValues(event, properties);
    });
}

bool EditToolController::EditEventOscPropertyValues(const cmn::VeskEvent& event,
                                                    const CL::OscProperties& properties)
{
    return ForwardEdit("Error editing event: ", [&](EditController& edits) {
        return edits.EditEventOscPropertyValues(event, properties);
    });
}

// Common gate for the edit calls. The result is false without an edit controller, after a song
// change, when the edit controller refuses, or when the edit throws; callers cannot tell these
// apart.
bool EditToolController::ForwardEdit(const char* failureText,
                                     const std::function<bool(EditController&)>& edit)
{
    if (!editController_)
        return false;
    if (RefuseWhenSongChanged())
        return false;
    try {
        return edit(*editController_);
    } catch (const std::exception& e) {
        // The exception ends here as a log line, so ApplyChange sees a failed step and stops
        // instead of being unwound.
        qDebug().noquote() << QString::fromUtf8(failureText) + QString::fromStdString(e.what());
        return false;
    }
}

// Returning true means the edit must not go on, and the user has then already been told through
// the error signal.
bool EditToolController::RefuseWhenSongChanged()
{
    if (player_->GetCurrentSongNumber() == songNumber_)
        return false;
    emit error(songChangedMessage, editFailedTitle);
    return true;
}

void EditToolController::onInBeatInputUpdateRequest(QVariant index)
{
    UpdateBeatInput(index.toInt(), Picker::In);
}

void EditToolController::onOutBeatInputUpdateRequest(QVariant index)
{
    UpdateBeatInput(index.toInt(), Picker::Out);
}

// Runs when the window reports a new in bar or beat. It suggests an event id for the picked tick
// while a new event is being made, then lets the tool adjust its shift. Incomplete picker states
// are passed over quietly, since they occur while the pickers are still being filled.
void EditToolController::inBarBeatChanged_()
{
    try {
        QObject* barPicker = FindInWindow(kInBarInput);
        QObject* beatPicker = FindInWindow(kInBeatInput);
        if (barPicker == nullptr || beatPicker == nullptr ||
            barPicker->property(kDisplayText).toString().isEmpty())
            return;
        const int row = barPicker->property(kCurrentIndex).toInt();
        const int beatIndex = beatPicker->property(kCurrentIndex).toInt();
        if (row < 0 || beatIndex < 0 || row >= barListModel_->rowCount())
            return;
        const QList<uint> beats = barListModel_->GetBeatNumbers(row);
        if (beatIndex >= beats.size())
            return;
        const uint32_t tick = TickOf(barListModel_->GetBarLabel(row), static_cast<int>(beats.at(beatIndex)));
        QObject* window = GetQmlObject();
        // The window is not null here, since both pickers were found through it. An event being
        // edited keeps its own id.
        if (!window->property(kIsEdit).toBool()) {
            if (CL::Editor* editor = player_->GetChangeLogEditor())
                window->setProperty(
                    kEventId, QString::fromStdString(editor->GetSuggestedEventIdAtTick(tick, eventCode_)));
        }
        UpdateShiftInputs();
    } catch (const std::exception& e) {
        std::cout << "Error: " << e.what() << std::endl;
    }
}

int EditToolController::IndexOfBar(const TL::BarsBeats& barBeat) const
{
    return static_cast<int>(
        barListModel_->GetBarLabels().indexOf(QString::fromStdString(barBeat.bar_number())));
}

void EditToolController::SetBarInputs(const TL::BarsBeats& in, const TL::BarsBeats& out)
{
    QObject* inPicker = FindInWindow(kInBarInput);
    QObject* outPicker = FindInWindow(kOutBarInput);
    const QVariant model = QVariant::fromValue(static_cast<QObject*>(barListModel_.get()));
    // Both pickers get the model before either index is set, so that the indexes refer to the new
    // rows.
    for (QObject* picker : {inPicker, outPicker}) {
        if (picker != nullptr)
            picker->setProperty(kModel, model);
    }
    // A bar that is not in the list, for example one before the start tick, falls back to row 0.
    if (inPicker != nullptr)
        inPicker->setProperty(kCurrentIndex, std::max(0, IndexOfBar(in)));
    if (outPicker != nullptr)
        outPicker->setProperty(kCurrentIndex, std::max(0, IndexOfBar(out)));
}

void EditToolController::SetBarInputs(const TL::BarsBeats& barBeat)
{
    SetBarInputs(barBeat, barBeat);
}

void EditToolController::SetBeatInputs(const TL::BarsBeats& in, const TL::BarsBeats& out)
{
    const BarListModel& model = *barListModel_;
    const int inRow = IndexOfBar(in);
    const int outRow = IndexOfBar(out);
    // Matches SetBarInputs, which shows row 0 for an unlisted bar, so the beat pickers must list
    // that row's beats as well.
    if (inRow < 0) {
        SetBeatPicker(Picker::In, 0, 0);
        SetBeatPicker(Picker::Out, 0, 0);
        return;
    }
    const int inIndex = BeatIndex(model, inRow, in.beat);
    SetBeatPicker(Picker::In, inRow, inIndex);
    if (inRow == 0) {
        // Row 0 is searched by position, so an out beat in it keeps the lead-in rule too.
        const int row = outRow > 0 ? outRow : 0;
        SetBeatPicker(Picker::Out, row, BeatIndex(model, row, out.beat));
    } else if (outRow >= inRow) {
        SetBeatPicker(Picker::Out, outRow, BeatIndex(model, outRow, out.beat));
    } else {
        // The out bar is unlisted or lies before the in bar, so the out beat picker repeats the in
        // beat.
        SetBeatPicker(Picker::Out, inRow, inIndex);
    }
}

void EditToolController::SetBeatInputs(const TL::BarsBeats& barBeat)
{
    SetBeatInputs(barBeat, barBeat);
}

void EditToolController::SetBeatPicker(Picker picker, int row, int index)
{
    QObject* beatPicker = FindInWindow(picker == Picker::In ? kInBeatInput : kOutBeatInput);
    if (beatPicker == nullptr)
        return;
    const QList<uint> beats = barListModel_->GetBeatNumbers(row);
    beatPicker->setProperty(kModel, ToVariantList(beats));
    // An index of -1 means no selection, the only valid state for an empty list.
    beatPicker->setProperty(kCurrentIndex, beats.isEmpty() ? -1 : index);
}

// Replaces only the list of beats and leaves the picker's index alone. A row outside the model
// empties the list.
void EditToolController::UpdateBeatInput(int row, Picker picker)
{
    if (QObject* beatPicker = FindInWindow(picker == Picker::In ? kInBeatInput : kOutBeatInput))
        beatPicker->setProperty(kModel, ToVariantList(barListModel_->GetBeatNumbers(row)));
}

void EditToolController::SetIntValue(int value)
{
    if (QObject* window = GetQmlObject()) {
        window->setProperty(kIntValue, value);
        window->setProperty(kValue, value);
    }
}

void EditToolController::SetStrValue(const std::string& value)
{
    if (QObject* window = GetQmlObject())
        window->setProperty(kStrValue, QString::fromStdString(value));
}

// Looks only at whether the list has a lead-in beat, not at whether that beat is picked;
// UpdateShiftWithinBeat makes that distinction and writes the same property. For a lead-in beat at
// 1440, a tick of 1500 gives 60, and a tick of 1440 or less gives 0.
void EditToolController::SetInShiftMin(uint32_t tick)
{
    QObject* window = GetQmlObject();
    if (window == nullptr)
        return;
    const BarListModel& model = *barListModel_;
    const bool leadInListed =
        model.HasLeadInBeat() && model.GetBeatNumbers(0).contains(model.GetLeadInBeatNumber());
    const uint32_t leadInTick = model.GetLeadInBeatTick();
    const uint minimum = leadInListed && tick > leadInTick ? tick - leadInTick : 0;
    window->setProperty(kInShiftMin, minimum);
}

uint32_t EditToolController::TickOf(const QString& bar, int beat) const
{
    // An unknown bar yields an invalid QVariant, which toUInt turns into tick 0; a known bar
    // without this beat yields its first listed tick.
    return barListModel_->getTime(bar.toStdString(), beat).toUInt();
}

uint32_t EditToolController::StartTickOf(const QString& bar, int beat) const
{
    // The lead-in beat starts before the song's start tick, so picking it gives the start tick:
    // beat at 1440, start at 1500, result 1500.
    return std::max<uint32_t>(TickOf(bar, beat), player_->GetCurrentStartTickIndex());
}

std::string EditToolController::GetWindowEventId() const
{
    QObject* window = GetQmlObject();
    return window != nullptr ? window->property(kEventId).toString().toStdString() : std::string();
}

void EditToolController::BeginEdit(const cmn::VeskEvent& event)
{
    // A copy is kept because the caller's event is valid only until the change log is reloaded,
    // while the window may stay open longer.
    editedEvent_ = CL::CopyVeskEvent(event);
    if (QObject* window = GetQmlObject()) {
        window->setProperty(kIsEdit, true);
        window->setProperty(kEventId, QString::fromStdString(event.EventId()));
    }
}

void EditToolController::ApplyChange(std::initializer_list<ChangeStep> steps)
{
    if (!editedEvent_ || RefuseWhenSongChanged())
        return;
    // This second reference keeps the event alive for the remaining steps even if one of them
    // leads to another BeginEdit, which replaces editedEvent_.
    const std::shared_ptr<const cmn::VeskEvent> event = editedEvent_;
    bool made = false;
    for (const ChangeStep& step : steps) {
        // Later steps are dropped after a failure, but earlier ones are not undone.
        if (!step(*event))
            break;
        made = true;
    }
    // Emitted once however many steps succeeded, and also after a partial change, since the event
    // then differs from what was shown.
    if (made)
        emit valuesUpdated();
}

// Searches the window's children at every depth by their objectName, so renaming a picker in QML
// makes this return null and the callers skip their work without an error.
QObject* EditToolController::FindInWindow(const char* objectName) const
{
    QObject* window = GetQmlObject();
    return window != nullptr ? window->findChild<QObject*>(QString::fromLatin1(objectName)) : nullptr;
}

} // namespace vesk::qt
