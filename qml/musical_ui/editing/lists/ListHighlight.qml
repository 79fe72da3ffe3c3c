import QtQuick

// A list's highlight for views that do not move it themselves: the current row's size, gliding
// to the current row over 250 ms.
Rectangle {
    required property ListView view

    width: view.currentItem ? view.currentItem.width : 0
    height: view.currentItem ? view.currentItem.height : 0
    x: view.currentItem ? view.currentItem.x : 0
    y: view.currentItem ? view.currentItem.y : 0

    Behavior on y {
        SmoothedAnimation { duration: 250 }
    }
}
