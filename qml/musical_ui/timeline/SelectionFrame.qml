import QtQuick

// The white frame around a selected point item of the timeline.
Rectangle {
    anchors.fill: parent
    color: "transparent"
    border.color: "white"
    border.width: 1
    radius: 3
    opacity: 0.7
}
