/*
 * Places and changes cues that carry a command text and a destination id, at a beat plus a shift
 * in ticks. Opening splits a position into beat and shift for the window; the request slots add
 * the two together again. Both request slots first check that the command fits into one datagram,
 * and an exception from that check ends the request before anything is edited. The destination
 * list is a model owned here and lent to the window, so it has to be withdrawn before it is
 * destroyed.
 */
#include "tools/osc_tool_controller.h"

#include <QHostAddress>
#include <QVariant>

#include <algorithm>
#include <stdexcept>

#include "interface.h"
#include "osc/network_list_model.h"
#include "tools/bar_list_model.h"
#include "tools/osc_tool_names.h"
#include "tools/tool_window.h"
#include "tools/tool_window_names.h"
#include "vesk_core/events.h"
#include "vesk_osc/DatagramLimit.h"
#include "vesk_osc/OscEncoder.h"
#include "vesk_ui/bar_and_beat_panel_names.h"

namespace vesk::qt {

using namespace OscToolNames;
using namespace BarAndBeatPanelNames;
using namespace ToolWindowNames;

namespace {

// Names of the OSC tool window that this file reads or writes.

CL::OscProperties CueProperties(const QString& command, const QString& networkId)
{
    return CL::OscProperties(command.toStdString(), networkId.toStdString());
}

} // namespace

// The network list is read through GetPlayer() because the player parameter has already been moved
// into the base class when networkModel_ is initialized.
OscToolController::OscToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                     EditController* editController, QObject* parent)
    : EditToolController(engine, ToolWindowUrl("OscTool.qml"), editController, std::move(player),
                         CL::Osc::evt_code, parent, true)
    , networkModel_(std::make_unique<NetworkListModel>(GetPlayer().GetNetworks()))
{
    // The window gets a plain pointer; networkModel_ keeps the ownership.
    if (QObject* window = GetQmlObject())
        window->setProperty(kNetworkModel, QVariant::fromValue<QObject*>(networkModel_.get()));
}

// The window's combo box refers to the model until the window goes.
OscToolController::~OscToolController()
{
    // The destructor body runs before the members are destroyed, so the property is cleared while
    // the model still exists.
    if (QObject* window = GetQmlObject())
        window->setProperty(kNetworkModel, QVariant::fromValue<QObject*>(nullptr));
}

void OscToolController::Connect_()
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    connect(window, kChangeRequest, this, SLOT(onToolChangeRequest(QString, int, QString, QString, double)));
    connect(window, kCreateRequest, this,
            SLOT(onToolCreationRequest(QString, int, QString, QString, double)));
    if (QObject* panel = FindInWindow(kBarAndBeatPanel))
        connect(panel, kInBeatInputUpdateRequest, this, SLOT(onInBeatInputUpdateRequest(QVariant)));
    connect(window, kToolClosing, this, SLOT(onToolClosing()));
}

void OscToolController::UpdateShiftInputs()
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    // The reset has to come first: UpdateShiftWithinBeat may set a starting shift of its own on
    // the lead-in beat, and a later reset would wipe it out.
    window->setProperty(kInShift, 0);
    UpdateShiftWithinBeat();
}

void OscToolController::onToolButtonClicked(TL::BarsBeats barsBeats, uint32_t minStartTick)
{
    GuardToolSlot(*this, [&] {
        // Stored before the shift controls are refreshed below, because the starting shift on the
        // lead-in beat is measured from it.
        SetMinStartTick(minStartTick);
        QObject* window = GetQmlObject();
        if (!window)
            return;
        SetBarInputs(barsBeats);
        SetBeatInputs(barsBeats);
        SetInShiftMin(minStartTick);
        window->setProperty("visible", true);
        // Runs last because it works from the beat that the calls above have picked.
        UpdateShiftInputs();
    });
}

void OscToolController::onToolCreationRequest(QString bar, int beat, QString value, QString networkId,
                                              double inShift)
{
    GuardToolSlot(*this, [&] {
        RefuseUnsendable(value, networkId);
        // The beat is raised to the lead-in beat before the shift is added. With a lead-in beat at
        // 960, a bar outside the list (tick 0) and a shift of 30, the cue lands at 990.
        const uint32_t tick = std::max(TickOf(bar, beat), GetBarListModel().GetLeadInBeatTick());
        AddEvent(CL::Osc(ShiftedTick(tick, inShift), GetWindowEventId(), CueProperties(value, networkId)));
    });
}

void OscToolController::onToolEdit(cmn::VeskEvent* veskEvent, uint32_t minStartTick)
{
    QObject* window = GetQmlObject();
    if (!window || !veskEvent)
        return;
    GuardToolSlot(*this, [&] {
        BeginEdit(*veskEvent);
        const cmn::VeskEvent& cue = *GetEditedEvent();
        const uint32_t tick = cue.start();
        // The beat found here is the base from which the shift is measured. A cue at tick 1000 on
        // a beat at 960 shows a shift of 40, and applying it unchanged gives 960 + 40 = 1000
        // again. UpdateShiftInputs is not called in this slot, as it would set that shift back to
        // 0.
        const TL::BarsBeats barBeat = GetPlayer().GetBarBeatLeftByTick(tick);
        SetBarInputs(barBeat);
        SetBeatInputs(barBeat);
        SetInShiftMin(minStartTick);
        // The bound first, so that the slider keeps the whole shift.
        window->setProperty(kInShiftMax, GetPlayer().GetAvailableShiftAfterBarBeat(barBeat.tick, true));
        // Subtracting as doubles keeps a beat that lies after the cue from wrapping round to a
        // huge unsigned number.
        window->setProperty(kInShift, static_cast<double>(tick) - static_cast<double>(barBeat.tick));
        SetStrValue(cue.osc_properties().Message());
        SelectNetwork(QString::fromStdString(cue.osc_properties().NetworkId()));
        window->setProperty("visible", true);
    });
}

void OscToolController::onToolChangeRequest(QString bar, int beat, QString value, QString networkId,
                                            double inShift)
{
    GuardToolSlot(*this, [&] {
        RefuseUnsendable(value, networkId);
        // Here the limit is the song's start and is applied after the shift: with a start at 960,
        // a beat at 900 and a shift of 30 give 930, raised to 960.
        const uint32_t tick =
            std::max(ShiftedTick(TickOf(bar, beat), inShift), GetPlayer().GetCurrentStartTickIndex());
        ApplyChange({[&](const cmn::VeskEvent& cue) { return EditEventStartEndValues(cue, tick, tick); },
                     [&](const cmn::VeskEvent& cue) {
                         // The properties edit gets a copy that already stands at the new tick,
                         // matching the move made by the first step; the cue passed in is const
                         // and cannot be moved itself.
                         const std::shared_ptr<cmn::VeskEvent> moved = CL::CopyVeskEvent(cue);
                         moved->set_start(tick);
                         moved->set_end(tick);
                         return EditEventOscPropertyValues(*moved, CueProperties(value, networkId));
                     }});
    });
}

void OscToolController::onToolClosing()
{
    emit toolClosing();
}

void OscToolController::RefuseUnsendable(const QString& command, const QString& networkId) const
{
    // As the cue sender encodes it.
    const auto size = static_cast<std::size_t>(osc::EncodeOscCommand(command.trimmed()).size());
    // The local host stays the destination when the lookup below throws, so an empty or unknown id
    // is still checked against a limit. Only the lookup's exception is caught; the one thrown at
    // the end reaches the caller.
    QHostAddress destination(QHostAddress::LocalHost);
    try {
        destination =
            QHostAddress(QString::fromStdString(GetPlayer().GetNetwork(networkId.toStdString()).IpAddress));
    } catch (const std::invalid_argument&) {
        // no such destination: the cue goes to the local host
    }
    // An empty result means that the command fits; otherwise its text completes the sentence of
    // the message.
    if (const auto tooLong = osc::TooLongForOneDatagram(size, destination))
        throw std::invalid_argument("This OSC command cannot be sent: it " + *tooLong + ".");
}

void OscToolController::SelectNetwork(const QString& networkId)
{
    // The first matching row wins: looking for "b" among "a", "b", "b" selects row 1.
    int selected = -1;
    for (int row = 0; row < networkModel_->rowCount(); ++row) {
        if (networkModel_->data(networkModel_->index(row), NetworkListModel::NetworkIdRole).toString() ==
            networkId) {
            selected = row;
            break;
        }
    }
    // The window is used without a null check, so callers have to make sure that it exists, as
    // onToolEdit does.
    GetQmlObject()->setProperty(kNetworkCurrentIndex, selected);
}

} // namespace vesk::qt
