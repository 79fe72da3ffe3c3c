import QtQuick

// The playhead: a thin line over the timeline's full height at its position in timeline units.
Item {
    property int basePos: 0
    property double viewScale: 1.0

    x: basePos * viewScale
    width: 1
    height: parent ? parent.height : 0

    Rectangle {
        width: 1
        height: parent.height
        color: "#26A5DE"
    }
}
