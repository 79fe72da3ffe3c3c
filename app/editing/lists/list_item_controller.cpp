#include "lists/list_item_controller.h"

#include <QAbstractItemModel>
#include <QVariant>

#include "lists/list_view_names.h"

namespace vesk::qt {

using namespace ListViewNames;

ListItemController::ListItemController(QObject* listItem)
    : QmlController(listItem, nullptr)
{
}

ListItemController::~ListItemController()
{
    QObject* item = GetQmlObject();
    if (!item)
        return;
    // The derived controller is gone: the view's reaction to losing its model reaches no slot.
    disconnect(item, nullptr, this, nullptr);
    item->setProperty(kModel, QVariant::fromValue<QObject*>(nullptr));
}

int ListItemController::CurrentIndex() const
{
    const QObject* item = GetQmlObject();
    return item ? item->property(kCurrentIndex).toInt() : -1;
}

void ListItemController::SetCurrentIndex(int index)
{
    if (QObject* item = GetQmlObject())
        item->setProperty(kCurrentIndex, index);
}

void ListItemController::ShowModel(QAbstractItemModel* model)
{
    QObject* item = GetQmlObject();
    if (!item)
        return;
    item->setProperty(kModel, QVariant::fromValue<QObject*>(model));
    // A list view makes its first row current when it gets a model; no row is chosen yet.
    item->setProperty(kCurrentIndex, -1);
}

} // namespace vesk::qt
