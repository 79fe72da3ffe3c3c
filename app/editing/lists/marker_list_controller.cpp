/*
 * Shows the edit model's markers as rows, selects the row of a given marker and passes the user's
 * selection on. Refresh builds records from the loaded markers and lets the model sort them; the
 * view's current item change comes back through CurrentItemChanged_. The shaded row is separate
 * state, kept here and pushed to the view when it changes.
 */
#include "lists/marker_list_controller.h"

#include "lists/marker_list_model.h"
#include "lists/marker_list_view_names.h"
#include "model/edit_model.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/events.h"
#include "vesk_core/notify_names.h"

#include <QSignalBlocker>

#include <vector>

namespace {

// Nothing reads the value: the initializer is there for its effect, which registers the record
// type with Qt's meta-type system during static initialization.
[[maybe_unused]] const int kMarkerInfoItemType = qRegisterMetaType<vesk::qt::MarkerInfoItem>();

} // namespace

namespace vesk::qt {

using namespace MarkerListViewNames;

MarkerListController::MarkerListController(QObject* listItem, EditModel* editModel)
    : ListItemController(listItem)
    , model_(new MarkerListModel(this))
    , editModel_(editModel)
{
    // The list is filled and shown before the connect, so the index changes made here do not count
    // as a selection.
    Refresh();
    ShowModel(model_);
    if (listItem)
        connect(listItem, kCurrentItemChanged, this, SLOT(CurrentItemChanged_(int)));
}

void MarkerListController::Refresh()
{
    const QSignalBlocker blocker(this);
    std::vector<MarkerInfoItem> rows;
    for (const auto& [marker, barText] : editModel_->LoadMarkers())
        rows.push_back({marker->value(), barText, marker->abs_time()});
    SetCurrentIndex(-1);
    model_->SetItems(std::move(rows));
}

void MarkerListController::SelectByEvent(const cmn::VeskEvent& event)
{
    const QSignalBlocker blocker(this);
    const CL::Marker marker(event);
    // The location may stay empty because IndexOf compares name and tick alone.
    SetCurrentIndex(model_->IndexOf({marker.value(), std::string(), marker.abs_time()}));
}

int MarkerListController::GetPassedIndex() const
{
    return passedIndex_;
}

void MarkerListController::SetPassedIndex(int index)
{
    // An unchanged row costs no property write, so this can be called repeatedly during playback.
    if (index == passedIndex_)
        return;
    passedIndex_ = index;
    if (QObject* item = GetQmlObject())
        item->setProperty(kPassedIndex, index);
}

const MarkerListModel& MarkerListController::GetModel() const
{
    return *model_;
}

void MarkerListController::CurrentItemChanged_(int index)
{
    if (index == -1)
        return;
    try {
        // If this throws a standard exception, the row is not announced and the error signal is
        // emitted instead.
        notify::callbackDispatcher.Notify(notify::names::EVT_MARKER_PANEL_SELECTED, &index);
        emit CurrentItemChangedSignal(model_->ItemAt(index));
    } catch (const std::exception& e) {
        emit error(std::string("The marker could not be selected because: ") + e.what(), "Selection Failed");
    }
}

} // namespace vesk::qt
