/*
 * Shared behaviour of the tools whose events run from a start beat to an end beat, some with a
 * number attached. A RegionToolKind drives it: its name yields the signal and slot names to
 * connect, and its value type decides how the number is shown and saved. Open and OpenOnEvent fill
 * the window before showing it; Create and Change turn the picked beats into ticks and hand them
 * to the base class. Percentages are whole numbers in the window and factors in the event.
 */
#include "tools/region_tool_controller.h"

#include <QByteArray>

#include <cmath>

#include "interface.h"
#include "tools/tool_window.h"
#include "tools/tool_window_names.h"
#include "vesk_ui/bar_and_beat_panel_names.h"

namespace vesk::qt {

using namespace BarAndBeatPanelNames;
using namespace ToolWindowNames;

namespace {

// These texts have to match the parameter lists of both the window's signals and the tool's slots,
// or the connection fails at run time.
constexpr char kVariantRequest[] = "(QVariant,QVariant,QVariant,QVariant)";
constexpr char kCountRequest[] = "(QString,int,QString,int,int)";

// Qt's SIGNAL and SLOT macros put the digits 2 and 1 in front of a signature. They need literal
// text, so names composed at run time get the digit here and in Slot.
QByteArray Signal(const QByteArray& signature)
{
    return "2" + signature;
}
QByteArray Slot(const QByteArray& signature)
{
    return "1" + signature;
}

} // namespace

double FactorOfPercent(int percent)
{
    return percent / 100.0;
}

// Rounds to the nearest percent instead of cutting off: 0.29 * 100 comes out slightly below 29 in
// binary arithmetic and would otherwise show as 28.
int PercentOfFactor(double factor)
{
    return static_cast<int>(std::floor(factor * 100.0 + 0.5));
}

RegionToolController::RegionToolController(QQmlEngine* engine, const char* windowFile,
                                           const RegionToolKind& kind, std::shared_ptr<Interface> player,
                                           EditController* editController, uint8_t eventCode, QObject* parent)
    : EditToolController(engine, ToolWindowUrl(windowFile), editController, std::move(player), eventCode,
                         parent, true)
    , kind_(kind)
{
}

void RegionToolController::Connect_()
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    // A kind named "Loop" connects changeLoopRequest to onLoopChangeRequest, createLoopRequest to
    // onLoopCreationRequest and loopToolClosing to onLoopToolClosing. Qt looks the slots up on the
    // object's actual class, so a subclass can declare them; renaming one there breaks its
    // connection without a compile error.
    const QByteArray kind(kind_.name);
    const QByteArray lowerKind = kind.left(1).toLower() + kind.mid(1);
    const QByteArray arguments(kind_.variantRequests ? kVariantRequest : kCountRequest);

    connect(window, Signal("change" + kind + "Request" + arguments), this,
            Slot("on" + kind + "ChangeRequest" + arguments));
    connect(window, Signal("create" + kind + "Request" + arguments), this,
            Slot("on" + kind + "CreationRequest" + arguments));
    if (QObject* panel = FindInWindow(kBarAndBeatPanel)) {
        connect(panel, kInBeatInputUpdateRequest, this, SLOT(onInBeatInputUpdateRequest(QVariant)));
        connect(panel, kOutBeatInputUpdateRequest, this, SLOT(onOutBeatInputUpdateRequest(QVariant)));
    }
    connect(window, Signal(lowerKind + "ToolClosing()"), this, Slot("on" + kind + "ToolClosing()"));
}

bool RegionToolController::ChangeValue(const cmn::VeskEvent& event, int value)
{
    switch (kind_.value) {
    case RegionValue::None:
        // Having no value to write counts as success, because ApplyChange reads false as a
        // refusal.
        return true;
    case RegionValue::Integer:
        return EditEventIntValue(event, value);
    case RegionValue::Percent:
        return EditEventFloatValue(event, static_cast<float>(FactorOfPercent(value)));
    }
    return true;
}

void RegionToolController::ShowValue(const cmn::VeskEvent& event)
{
    switch (kind_.value) {
    case RegionValue::None:
        break;
    case RegionValue::Integer:
        SetIntValue(event.int_value());
        break;
    case RegionValue::Percent:
        // Reverses the conversion in ChangeValue, so a stored 0.75 appears as 75 and is saved as
        // 0.75 again.
        SetIntValue(PercentOfFactor(event.float_value()));
        break;
    }
}

void RegionToolController::Open(const TL::BarsBeats& start, const TL::BarsBeats& end)
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    GuardToolSlot(*this, [&] {
        SetBarInputs(start, end);
        SetBeatInputs(start, end);
        window->setProperty("visible", true);
    });
}

void RegionToolController::OpenOnEvent(const cmn::VeskEvent* event)
{
    QObject* window = GetQmlObject();
    if (!window || !event)
        return;
    GuardToolSlot(*this, [&] {
        BeginEdit(*event);
        const TL::BarsBeats start = GetPlayer().GetBarBeatByTick(event->start());
        const TL::BarsBeats end = GetPlayer().GetBarBeatByTick(event->end());
        SetBarInputs(start, end);
        SetBeatInputs(start, end);
        // Needs the copy made by BeginEdit; before that call GetEditedEvent() may be null.
        ShowValue(*GetEditedEvent());
        window->setProperty("visible", true);
    });
}

void RegionToolController::Create(const QString& startBar, int startBeat, const QString& endBar, int endBeat,
                                  int value)
{
    GuardToolSlot(*this, [&] {
        // Only the start is raised to the song's start tick. With a start at 960, beats at 480 and
        // 1920 give a region from 960 to 1920, while an end bar outside the list gives an end of
        // 0.
        const std::unique_ptr<cmn::VeskEvent> event =
            BuildEvent(StartTickOf(startBar, startBeat), TickOf(endBar, endBeat), GetWindowEventId(), value);
        // The built event is destroyed when this block ends, so AddEvent is lent it for the call
        // only.
        AddEvent(*event);
    });
}

void RegionToolController::Change(const QString& startBar, int startBeat, const QString& endBar, int endBeat,
                                  int value)
{
    GuardToolSlot(*this, [&] {
        const uint32_t start = StartTickOf(startBar, startBeat);
        const uint32_t end = TickOf(endBar, endBeat);
        // A refused range leaves the value untouched, but a refused value does not take back a
        // range already changed.
        ApplyChange({[&](const cmn::VeskEvent& event) { return EditEventStartEndValues(event, start, end); },
                     [&](const cmn::VeskEvent& event) { return ChangeValue(event, value); }});
    });
}

} // namespace vesk::qt
