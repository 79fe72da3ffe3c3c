/*
 * Keeps the view's rows in step with the edit model's panel events and turns a newly current row
 * into a notification and a signal. Refresh makes one record per event and hands them to the
 * model; a change of the view's current item then reaches CurrentItemChanged, which uses the same
 * row index as payload and to look up the record it emits. Refresh and SelectByEvent move the
 * current row themselves, with this controller's own signals blocked.
 */
#include "lists/event_list_controller.h"

#include "lists/event_list_model.h"
#include "lists/event_list_view_names.h"
#include "model/edit_model.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/notify_names.h"

#include <QSignalBlocker>

#include <vector>

namespace vesk::qt {

using namespace EventListViewNames;

EventListController::EventListController(QObject* listItem, EditModel* editModel)
    : ListItemController(listItem)
    , model_(new EventListModel(editModel, this))
    , editModel_(editModel)
{
    // Filling and showing come before the connects, so the index changes they cause reach no slot.
    Refresh();
    ShowModel(model_);
    if (listItem) {
        connect(listItem, kCurrentItemChanged, this, SLOT(CurrentItemChanged(int)));
        connect(listItem, kEditSelectedItem, this, SLOT(EditSelectedItem_()));
    }
}

void EventListController::Refresh()
{
    const QSignalBlocker blocker(this);
    const auto& events = editModel_->LoadPanelEvents();
    std::vector<EventInfoItem> rows;
    rows.reserve(events.size());
    for (const auto& event : events)
        rows.push_back(MakeEventInfoItem(*event));
    // Cleared before the rows change, so the view has no current row to carry along while rows are
    // removed and inserted.
    SetCurrentIndex(-1);
    model_->SetItems(std::move(rows));
}

void EventListController::SelectByEvent(const cmn::VeskEvent& event)
{
    // This blocks what the controller emits, not its slots: a changed index still runs
    // CurrentItemChanged, and the notification still goes out.
    const QSignalBlocker blocker(this);
    SetCurrentIndex(model_->IndexOf(MakeEventInfoItem(event)));
}

const EventListModel& EventListController::GetModel() const
{
    return *model_;
}

void EventListController::CurrentItemChanged(int index)
{
    // The view reports -1 when the selection is cleared, as Refresh does; there is no row to
    // announce then.
    if (index == -1)
        return;
    try {
        notify::callbackDispatcher.Notify(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED, &index);
        emit CurrentItemChangedSignal(model_->ItemAt(index));
    } catch (const std::exception& e) {
        emit error(std::string("The event could not be selected because: ") + e.what(), "Selection Failed");
    }
}

void EventListController::EditSelectedItem_()
{
    emit EditSelectedItem();
}

} // namespace vesk::qt
