#pragma once

// Base of the edit panel's list controllers: wraps a list item that the panel provides (never
// owned), shows a model in it through the item's property "model" and reads and writes the item's
// "currentIndex". A derived controller makes its model a child of itself: on destruction the item
// lets go of the model before the model goes, so a list that outlives its controller never reads
// a deleted model.
//
// GUI thread only.

#include "controller/qml_controller.h"

class QAbstractItemModel;

namespace vesk::qt {

class ListItemController : public QmlController {
public:
    explicit ListItemController(QObject* listItem);
    ~ListItemController() override;

    // -1 when there is no list item.
    int CurrentIndex() const;
    // Does nothing when there is no list item.
    void SetCurrentIndex(int index);

protected:
    // Shows the model in the list, with no row current.
    void ShowModel(QAbstractItemModel* model);
};

} // namespace vesk::qt
