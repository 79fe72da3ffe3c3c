/*
 * Turns the marker window's signals into edits of one-tick events. The two open slots fill the
 * pickers and then show the window, blank for a new marker or with the values of an existing one.
 * The two request slots take back a bar label, a beat and a text, work out the tick and pass it to
 * the base class, which makes the edit or refuses it.
 */
#include "tools/marker_tool_controller.h"

#include "interface.h"
#include "tools/marker_tool_names.h"
#include "tools/tool_window.h"
#include "tools/tool_window_names.h"
#include "vesk_core/events.h"
#include "vesk_ui/bar_and_beat_panel_names.h"

namespace vesk::qt {

using namespace MarkerToolNames;
using namespace BarAndBeatPanelNames;
using namespace ToolWindowNames;

MarkerToolController::MarkerToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                           EditController* editController, QObject* parent)
    : EditToolController(engine, ToolWindowUrl("MarkerTool.qml"), editController, std::move(player),
                         CL::Marker::evt_code, parent, true)
{
}

void MarkerToolController::Connect_()
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    // These connections are matched by signature text at run time. A changed parameter list in a
    // slot still compiles, but the connection then fails with only a warning.
    connect(window, kChangeMarkerRequest, this, SLOT(onMarkerChangeRequest(QString, int, QString)));
    connect(window, kCreateMarkerRequest, this, SLOT(onMarkerCreationRequest(QString, int, QString)));
    // A marker has a single position, so the out picker's request is left unconnected.
    if (QObject* panel = FindInWindow(kBarAndBeatPanel))
        connect(panel, kInBeatInputUpdateRequest, this, SLOT(onInBeatInputUpdateRequest(QVariant)));
    connect(window, kMarkerToolClosing, this, SLOT(onMarkerToolClosing()));
}

void MarkerToolController::onMarkerButtonClicked(TL::BarsBeats barsBeats)
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    GuardToolSlot(*this, [&] {
        SetBarInputs(barsBeats);
        SetBeatInputs(barsBeats);
        window->setProperty("visible", true);
    });
}

void MarkerToolController::onMarkerCreationRequest(QString bar, int beat, QString value)
{
    GuardToolSlot(*this, [&] {
        // StartTickOf keeps the marker inside the song: with a song start at tick 960, a beat at
        // tick 480 gives a marker at 960.
        AddEvent(CL::Marker(StartTickOf(bar, beat), value.toStdString(), GetWindowEventId()));
    });
}

void MarkerToolController::onMarkerEdit(cmn::VeskEvent* veskEvent)
{
    QObject* window = GetQmlObject();
    if (!window || !veskEvent)
        return;
    GuardToolSlot(*this, [&] {
        BeginEdit(*veskEvent);
        // From here on the values come from the copy that BeginEdit made, so BeginEdit has to run
        // first.
        const TL::BarsBeats barBeat = GetPlayer().GetBarBeatByTick(GetEditedEvent()->start());
        SetBarInputs(barBeat);
        SetBeatInputs(barBeat);
        SetStrValue(GetEditedEvent()->value());
        window->setProperty("visible", true);
    });
}

void MarkerToolController::onMarkerChangeRequest(QString bar, int beat, QString value)
{
    GuardToolSlot(*this, [&] {
        const uint32_t tick = StartTickOf(bar, beat);
        // The move comes first, and a refused move leaves the text as it was.
        ApplyChange(
            {[&](const cmn::VeskEvent& marker) { return EditEventStartEndValues(marker, tick, tick); },
             [&](const cmn::VeskEvent& marker) {
                 return EditEventStringValue(marker, value.toStdString());
             }});
    });
}

void MarkerToolController::onMarkerToolClosing()
{
    emit markerToolClosing();
}

} // namespace vesk::qt
