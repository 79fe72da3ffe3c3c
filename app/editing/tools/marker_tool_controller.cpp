#include "tools/marker_tool_controller.h"

#include "interface.h"
#include "tools/tool_window.h"
#include "vesk_core/events.h"

namespace vesk::qt {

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
    connect(window, SIGNAL(changeMarkerRequest(QString, int, QString)), this,
            SLOT(onMarkerChangeRequest(QString, int, QString)));
    connect(window, SIGNAL(createMarkerRequest(QString, int, QString)), this,
            SLOT(onMarkerCreationRequest(QString, int, QString)));
    if (QObject* panel = FindInWindow("barAndBeatPanel"))
        connect(panel, SIGNAL(inBeatInputUpdateRequest(QVariant)), this,
                SLOT(onInBeatInputUpdateRequest(QVariant)));
    connect(window, SIGNAL(markerToolClosing()), this, SLOT(onMarkerToolClosing()));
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
        ApplyChange([&](const cmn::VeskEvent& marker) {
            EditEventStartEndValues(marker, tick, tick);
            EditEventStringValue(marker, value.toStdString());
        });
    });
}

void MarkerToolController::onMarkerToolClosing()
{
    emit markerToolClosing();
}

} // namespace vesk::qt
