/*
 * Mirrors an item's editable and selected flags from C++ into QML properties and carries the
 * item's click the other way: Clicked_ flips the selection, then emits SelectedSignal with the
 * event. Without a QML item the flags still change and only the property writes are skipped. The
 * slots turn a std::exception thrown by a directly connected receiver into an error signal, so it
 * does not unwind through Qt's signal delivery.
 */
#include "timeline/vesk_event_controller.h"

#include "timeline/vesk_event_item_names.h"

#include <QQuickItem>
#include <QUrl>

namespace vesk::qt {

using namespace VeskEventItemNames;

VeskEventController::VeskEventController(const cmn::VeskEvent* event, bool editable, QQmlEngine* engine,
                                         const std::string& qmlFile, QQuickItem* parentItem)
    : QmlController(engine, QUrl(QString::fromStdString(qmlFile)), parentItem, true)
    , event_(event)
{
    SetEditable(editable);
    if (QObject* item = GetQmlObject())
        connect(item, kClicked, this, SLOT(Clicked_()));
}

void VeskEventController::SetEditable(bool editable)
{
    // editable_ starts as false, so building with false writes nothing and the item keeps the
    // value its QML gives it.
    if (editable == editable_)
        return;
    editable_ = editable;
    if (QObject* item = GetQmlObject())
        item->setProperty(kEditable, editable);
}

void VeskEventController::SetSelected(bool selected)
{
    selected_ = selected;
    if (QObject* item = GetQmlObject())
        item->setProperty(kSelected, selected);
}

void VeskEventController::SetBasePosition(unsigned basePosition)
{
    if (QObject* item = GetQmlObject())
        item->setProperty(kBasePosition, basePosition);
}

void VeskEventController::Clicked_()
{
    try {
        // Flipped before the emit, so a receiver calling IsSelected sees the new state; it stays
        // flipped if a receiver throws.
        SetSelected(!selected_);
        emit SelectedSignal(event_);
    } catch (const std::exception& e) {
        emit error(e.what(), "Edit Failed");
    }
}

void VeskEventController::DoubleClicked_()
{
    try {
        emit DoubleClickedSignal();
    } catch (const std::exception& e) {
        emit error(e.what(), "Edit Failed");
    }
}

void VeskEventController::Dragged_(int start, int end, bool adjustLeft, bool adjustRight)
{
    try {
        emit DraggedSignal(event_, start, end, adjustLeft, adjustRight);
    } catch (const std::exception& e) {
        emit error(e.what(), "Edit Failed");
    }
}

} // namespace vesk::qt
