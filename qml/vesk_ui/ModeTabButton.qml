import QtQuick
import QtQuick.Controls

// Text-only mode tab of the main window. Reads `theme` from the document that places it.
TabButton {
    id: control

    property color selectedColor: "white"
    property color hoverColor: "dimgray"
    property bool isSelected: TabBar.tabBar !== null && TabBar.tabBar.currentIndex === TabBar.index

    text: qsTr("Tab")
    width: implicitWidth * 1.2
    implicitHeight: 35

    contentItem: Text {
        text: control.text
        font.family: control.font.family
        font.pixelSize: control.font.pixelSize > 0 ? control.font.pixelSize : 14
        font.bold: control.isSelected
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: !control.enabled ? "dimgray" : control.isSelected ? "white" : "gray"
    }

    background: Rectangle {
        color: control.hovered && !control.isSelected ? Qt.lighter(theme.default_bg_color, 1.3) : "transparent"

        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 3
            visible: control.isSelected || control.hovered
            color: control.isSelected ? control.selectedColor : control.hoverColor
        }

        // Sets the cursor only; presses reach the tab.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
            cursorShape: containsMouse && !control.isSelected ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
