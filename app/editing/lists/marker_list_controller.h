#pragma once

// The edit panel's marker list ("MarkerListView.qml"): the current song's markers with their bar
// locations. A row that becomes current selects its marker through the notification
// EVT_MARKER_PANEL_SELECTED (row index as payload) and announces the row through
// CurrentItemChangedSignal; while the song plays, the row of the last marker passed is shaded
// (passedIndex).
//
// Owned by the edit controller, which rebuilds it after marker edits and song changes; GUI thread
// only. The edit model outlives this controller.

#include "lists/list_item_controller.h"
#include "lists/marker_info_item.h"

namespace cmn {
class VeskEvent;
}

namespace vesk::qt {

class EditModel;
class MarkerListModel;

class MarkerListController : public ListItemController {
    Q_OBJECT
    Q_PROPERTY(int passedIndex READ GetPassedIndex WRITE SetPassedIndex)

public:
    // Fills the list at once from the edit model's markers.
    MarkerListController(QObject* listItem, EditModel* editModel);

    // Reloads the edit model's markers and rebuilds the rows; the view's current row is cleared.
    void Refresh();
    // Makes the row of the marker current (none when no row has its name and tick), without
    // announcing it through CurrentItemChangedSignal.
    void SelectByEvent(const cmn::VeskEvent& event);

    int GetPassedIndex() const;
    // Shades the row in the view; no signal.
    void SetPassedIndex(int index);

    const MarkerListModel& GetModel() const;

signals:
    void CurrentItemChangedSignal(vesk::qt::MarkerInfoItem item);

public slots:
    void CurrentItemChanged_(int index);

private:
    MarkerListModel* model_; // child of this controller
    EditModel* editModel_;
    int passedIndex_ = -1;
};

} // namespace vesk::qt
