import QtQuick

// Raised relief over its parent rectangle: light lines left and top, dark lines right and
// below the bottom edge, in shades of the parent's colour.
Item {
    id: bevel

    property int bevel_width: 1
    property color bevel_dark_color: Qt.lighter(parent.color, 0.9)
    property color bevel_light_color: Qt.lighter(parent.color, 1.3)
    property bool hide_left: false
    property bool hide_top: false
    property bool hide_bottom: false
    property alias bgcolor: fill.color
    property alias bgvisible: fill.visible

    anchors.fill: parent

    VeskTheme { id: theme }

    Rectangle {
        id: fill
        anchors.fill: parent
        visible: false
    }

    Rectangle {
        width: theme.bevel_width
        height: parent.height
        anchors.right: parent.right
        color: bevel.bevel_dark_color
    }

    Rectangle {
        width: theme.bevel_width
        height: parent.height
        anchors.left: parent.left
        color: bevel.bevel_light_color
        visible: !bevel.hide_left
    }

    Rectangle {
        width: parent.width
        height: theme.bevel_width
        anchors.top: parent.top
        color: bevel.bevel_light_color
        visible: !bevel.hide_top
    }

    Rectangle {
        width: parent.width
        height: bevel.bevel_width
        anchors.top: parent.bottom
        color: bevel.bevel_dark_color
        visible: !bevel.hide_bottom
    }
}
