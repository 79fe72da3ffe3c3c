#include "timeline/vesk_event_controller.h"

#include <QQuickItem>
#include <QUrl>

namespace vesk::qt {

VeskEventController::VeskEventController(const cmn::VeskEvent* event, bool editable, QQmlEngine* engine,
                                         const std::string& qmlFile, QQuickItem* parentItem)
    : QmlController(engine, QUrl(QString::fromStdString(qmlFile)), parentItem, true)
    , event_(event)
{
    SetEditable(editable);
    if (QObject* item = GetQmlObject())
        connect(item, SIGNAL(clicked()), this, SLOT(Clicked_()));
}

void VeskEventController::SetEditable(bool editable)
{
    if (editable == editable_)
        return;
    editable_ = editable;
    if (QObject* item = GetQmlObject())
        item->setProperty("editable", editable);
}

void VeskEventController::SetSelected(bool selected)
{
    selected_ = selected;
    if (QObject* item = GetQmlObject())
        item->setProperty("selected", selected);
}

void VeskEventController::SetBasePosition(unsigned basePosition)
{
    if (QObject* item = GetQmlObject())
        item->setProperty("basePosition", basePosition);
}

void VeskEventController::Clicked_()
{
    try {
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
