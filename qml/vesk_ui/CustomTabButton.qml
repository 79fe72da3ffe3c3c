import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

// Icon-and-text tab: selected tabs open at the bottom and carry a coloured top strip.
TabButton {
    id: control

    property url source
    property bool showHoverEffect: false
    property real iconScale: 1.0
    property color selectedColor: "transparent"
    property color hoverColor: "dimgray"
    property alias toolTip: toolTip
    property bool isSelected: TabBar.tabBar !== null && TabBar.tabBar.currentIndex === TabBar.index

    text: qsTr("Tab")
    width: Math.floor(contentItem.implicitWidth * 1.3)
    font.bold: isSelected

    VeskTheme { id: theme }

    TextMetrics {
        id: labelMetrics
        font: theme.default_font
        text: control.text
    }

    VeskLazyToolTip {
        id: toolTip
        visible: control.hovered && text !== ""
        delay: 500
    }

    contentItem: Item {
        implicitHeight: Math.floor(label.implicitHeight * 1.5)
        implicitWidth: Math.floor(iconBox.width + 1.2 * labelMetrics.advanceWidth)

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Item { Layout.fillWidth: true }

            Item {
                id: iconBox
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: icon.status === Image.Ready ? icon.paintedWidth : 0
                implicitHeight: icon.paintedHeight

                Image {
                    id: icon
                    source: control.source
                    sourceSize.height: label.implicitHeight * 0.8 * control.iconScale
                    visible: false
                }

                ColorOverlay {
                    anchors.fill: parent
                    source: icon
                    color: !control.enabled ? "dimgray" : control.isSelected ? "white" : "gray"
                }
            }

            Text {
                id: label
                Layout.alignment: Qt.AlignVCenter
                text: control.text
                font: control.font
                color: control.isSelected ? theme.tab_selected_text_color : theme.default_text_header_color
            }

            Item { Layout.fillWidth: true }
        }
    }

    background: Rectangle {
        color: control.hovered && control.showHoverEffect ? theme.default_bg_hover_color
             : control.isSelected ? theme.default_bg_color : theme.default_bg_unselected_color

        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 3
            visible: control.isSelected || control.hovered
            color: control.hovered && control.isSelected && control.showHoverEffect ? "white"
                 : control.isSelected ? control.selectedColor
                 : control.hovered && control.showHoverEffect ? control.hoverColor
                 : "transparent"
        }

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

        BasicBevel {
            hide_bottom: true
        }
    }
}
