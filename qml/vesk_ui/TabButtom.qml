import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects

// Icon tab with its label to the right of the icon.
TabButton {
    id: control

    property int imageMargin: 5
    property url source
    property bool isSelected: TabBar.tabBar !== null && TabBar.tabBar.currentIndex === TabBar.index

    text: qsTr("Tab")
    width: implicitWidth * 1.2
    font.bold: true

    VeskTheme { id: theme }

    contentItem: Item {
        implicitHeight: label.implicitHeight
        implicitWidth: label.implicitWidth + icon.implicitWidth + control.imageMargin

        Image {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            source: control.source
            sourceSize.height: label.implicitHeight * 0.8
        }

        ColorOverlay {
            anchors.fill: icon
            source: icon
            color: "gray"
            visible: !control.enabled
        }

        Text {
            id: label
            anchors.left: icon.right
            anchors.leftMargin: control.imageMargin
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.isSelected ? theme.tab_selected_text_color : theme.default_text_header_color
        }
    }

    background: Rectangle {
        color: control.hovered ? theme.default_bg_hover_color
             : control.isSelected ? theme.default_bg_color : theme.default_bg_unselected_color

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: theme.bevel_light_color
            visible: !control.isSelected
        }

        Rectangle {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 1
            width: parent.width
            height: 1
            color: theme.bevel_dark_color
            visible: !control.isSelected
        }

        BasicBevel {}
    }
}
