import QtQuick

// Drag handle that resizes a header column. The placing document provides `statusLabel`.
Item {
    id: root

    property var controlToLeft: null
    property var controlToFarLeft: null
    property int colSpacing: 3
    property int minWidth: 40
    property int desiredWidth: 40

    function measuredWidth() {
        return x - controlToFarLeft.x - controlToFarLeft.width - colSpacing + 1
    }

    width: 8
    // As high as its line's label, so that the mouse area can be grabbed.
    height: statusLabel.height
    y: 0
    x: controlToLeft ? controlToLeft.x + controlToLeft.width + colSpacing : 0

    VeskTheme { id: theme }

    Rectangle {
        y: 2
        width: 2
        height: statusLabel.height - 4
        color: theme.bevel_light_color
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.SizeHorCursor
        drag.target: root
        drag.axis: Drag.XAxis
        onPositionChanged: {
            if (drag.active)
                root.desiredWidth = Math.min(Math.max(root.measuredWidth(), root.minWidth), 1024)
        }
        onReleased: root.desiredWidth = Math.max(root.measuredWidth(), root.minWidth)
    }
}
