#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "controller/qml_controller.h"
#include "vesk_core/event_properties.h"
#include "vesk_core/timeline.h"
#include "vesk_core/vesk_event.h"

class Interface;
class QQmlEngine;

Q_DECLARE_METATYPE(TL::BarsBeats)

namespace vesk::qt {

class BarListModel;
class EditController;

// Base of every edit-tool window controller. It loads the tool's window (an EditTool document
// holding a BarAndBeatPanel), builds the bar list of the song current at construction and puts it
// into the window's bar pickers, fills the beat pickers, keeps the window's suggested event id up
// to date while the user picks the in position, and hands every built or changed event to the
// edit controller.
//
// A tool is opened for one create or one change and then destroyed (by the main window). It keeps
// its own copy of the event it edits and the number of its song: once the player has moved on to
// another song, applying is refused with "Edit Failed" and nothing changes.
//
// GUI thread only.
class EditToolController : public QmlController {
    Q_OBJECT

public:
    enum class Picker { In, Out };

    // Loads `windowFile` hidden over `parent`; takes over `player`. `editController` may be null
    // (the edit entry points then change nothing). `includeClickEdits` says whether the pickers
    // offer one beat per click inside the song's click changes.
    EditToolController(QQmlEngine* engine, const QUrl& windowFile, EditController* editController,
                       std::shared_ptr<Interface> player, uint8_t eventCode, QObject* parent,
                       bool includeClickEdits);
    ~EditToolController() override;

    // Connects the window's request signals to the tool's slots; called after the open slot.
    virtual void Connect_() = 0;
    // Refreshes the window's shift controls after the in position changed; nothing here.
    virtual void UpdateShiftInputs();

    // The edit entry points: each hands its arguments to the edit controller's slot of the same
    // purpose and returns whether the change was made: false without an edit controller, when the
    // song changed since the tool opened or the editor refused the change (both reported as "Edit
    // Failed"), or when the edit controller threw (written to the debug output).
    virtual bool AddEvent(const cmn::VeskEvent& event);
    virtual bool EditEventStartEndValues(const cmn::VeskEvent& event, const uint32_t& start,
                                         const uint32_t& end);
    virtual bool EditEventStringValue(const cmn::VeskEvent& event, const std::string& value);
    virtual bool EditEventIntValue(const cmn::VeskEvent& event, const int& value);
    virtual bool EditEventFloatValue(const cmn::VeskEvent& event, const float& value);
    virtual bool EditEventSFXPropertyValues(const cmn::VeskEvent& event, const CL::SfxProperties& properties);
    virtual bool EditEventOscPropertyValues(const cmn::VeskEvent& event, const CL::OscProperties& properties);

    uint8_t GetEventCode() const { return eventCode_; }
    // The song whose bars the pickers offer and on which the tool applies its edit.
    const std::string& GetSongNumber() const { return songNumber_; }
    const BarListModel& GetBarListModel() const { return *barListModel_; }
    // The tool's own copy of the event it was opened on; null in create mode.
    const cmn::VeskEvent* GetEditedEvent() const { return editedEvent_.get(); }

signals:
    void valuesUpdated();

public slots:
    void onInBeatInputUpdateRequest(QVariant index);
    void onOutBeatInputUpdateRequest(QVariant index);
    // Suggests the new event's id for the picked in position (create mode only), then refreshes
    // the shift controls.
    void inBarBeatChanged_();

protected:
    // First row whose bar label is the element's; -1 when none.
    int IndexOfBar(const TL::BarsBeats& barBeat) const;
    // Puts the bar list into both bar pickers and selects the rows of `in` and `out` (row 0 for a
    // bar outside the list).
    void SetBarInputs(const TL::BarsBeats& in, const TL::BarsBeats& out);
    void SetBarInputs(const TL::BarsBeats& barBeat);
    // Fills both beat pickers with the beats of the chosen bars and selects the chosen beats.
    void SetBeatInputs(const TL::BarsBeats& in, const TL::BarsBeats& out);
    void SetBeatInputs(const TL::BarsBeats& barBeat);
    void SetIntValue(int value);
    void SetStrValue(const std::string& value);
    // The lower bound of the in shift: the distance from the lead-in beat to `tick`, 0 without a
    // lead-in beat or when the lead-in beat is not before `tick`.
    void SetInShiftMin(uint32_t tick);
    // The shift controls of a tool that places its event a number of ticks after the picked beat,
    // up to the tick before the next beat: disabled when no beat is picked or no later beat
    // exists; on the lead-in beat the shift starts at the distance to the minimum start tick.
    void UpdateShiftWithinBeat();
    // Fills a beat picker with the beats of the bar list's row; its current index is left to it.
    void UpdateBeatInput(int row, Picker picker);

    // The tick of a beat of a bar in the bar list (the bar's first tick for a beat it lacks); 0
    // for a bar outside the list.
    uint32_t TickOf(const QString& bar, int beat) const;
    // TickOf, raised to the current song's start tick when it lies before it.
    uint32_t StartTickOf(const QString& bar, int beat) const;
    // The window's "eventId" text.
    std::string GetWindowEventId() const;
    // Opens the window on an existing event: writes "isEdit", keeps a copy of the event as the
    // one being edited and writes its "eventId"; the tool fills its pickers and values, then shows
    // the window.
    void BeginEdit(const cmn::VeskEvent& event);
    // One part of a change to the event being edited (its start and end, or a value): true when
    // it was made.
    using ChangeStep = std::function<bool(const cmn::VeskEvent& event)>;
    // Makes the parts of a change to the event being edited in turn, up to the first one refused,
    // and emits valuesUpdated when any was made. Refused (nothing made, nothing emitted) when the
    // tool edits no event or when its song is no longer the current song.
    void ApplyChange(std::initializer_list<ChangeStep> steps);

    Interface& GetPlayer() const { return *player_; }
    uint32_t GetMinStartTick() const { return minStartTick_; }
    void SetMinStartTick(uint32_t tick) { minStartTick_ = tick; }
    // Finds an object of the window by its objectName; null when the window or the object is
    // missing.
    QObject* FindInWindow(const char* objectName) const;

private:
    // True (after reporting "Edit Failed") when the player has moved on to another song.
    bool RefuseWhenSongChanged();
    // Runs `edit` on the edit controller unless refused and returns what it returns; what an
    // exception says goes to the debug output after `failureText`.
    bool ForwardEdit(const char* failureText, const std::function<bool(EditController&)>& edit);
    void SetBeatPicker(Picker picker, int row, int index);

    uint8_t eventCode_;
    std::shared_ptr<Interface> player_;
    std::string songNumber_;
    std::shared_ptr<BarListModel> barListModel_;
    QPointer<EditController> editController_;
    std::shared_ptr<const cmn::VeskEvent> editedEvent_;
    uint32_t minStartTick_ = 0;
};

} // namespace vesk::qt
