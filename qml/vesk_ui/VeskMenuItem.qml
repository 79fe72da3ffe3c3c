import QtQuick
import QtQuick.Controls

// Menu item with a label of its own; reads `theme` from the document that places it.
MenuItem {
    property alias menuText: label.text

    Rectangle {
        anchors.fill: parent
        color: Qt.darker(theme.default_bg_color, 1.1)
    }

    Text {
        id: label
        anchors.fill: parent
        color: "white"
        leftPadding: 10
        topPadding: 10
        font.pixelSize: theme.default_font.pixelSize
    }
}
