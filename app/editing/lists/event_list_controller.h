#pragma once

// The edit panel's event list ("EventListView.qml"): the current song's show-flow edits with
// their bars, kinds and values. A row that becomes current selects its edit through the
// notification EVT_CHANGE_LOG_PANEL_SELECTED (row index as payload) and announces the row through
// CurrentItemChangedSignal; a double click asks for the edit tool through EditSelectedItem.
//
// Owned by the edit controller, which rebuilds it after every edit that touched anything but
// markers and on every song change; GUI thread only. The edit model outlives this controller.

#include "lists/event_info_item.h"
#include "lists/list_item_controller.h"

namespace cmn {
class VeskEvent;
}

namespace vesk::qt {

class EditModel;
class EventListModel;

class EventListController : public ListItemController {
    Q_OBJECT

public:
    // Fills the list at once from the edit model's panel events.
    EventListController(QObject* listItem, EditModel* editModel);

    // Reloads the edit model's panel events and rebuilds the rows; the view's current row is
    // cleared.
    void Refresh();
    // Makes the row of the event current (none when no row matches it), without announcing it
    // through CurrentItemChangedSignal.
    void SelectByEvent(const cmn::VeskEvent& event);

    const EventListModel& GetModel() const;

signals:
    void CurrentItemChangedSignal(vesk::qt::EventInfoItem item);
    void EditSelectedItem();

public slots:
    void CurrentItemChanged(int index);

private slots:
    void EditSelectedItem_();

private:
    EventListModel* model_; // child of this controller
    EditModel* editModel_;
};

} // namespace vesk::qt
