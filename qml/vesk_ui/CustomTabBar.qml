import QtQuick
import QtQuick.Controls

// Tab bar followed by a bevelled filler; the current tab is left open at the bottom.
Item {
    id: root

    default property alias contents: tabBar.contentData
    property alias currentIndex: tabBar.currentIndex

    readonly property Item currentTab: tabBar.currentItem

    implicitHeight: Math.floor(row.implicitHeight)
    implicitWidth: row.implicitWidth

    VeskTheme { id: theme }

    Row {
        id: row
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabBar
            spacing: 0
            currentIndex: 4
            font: theme.default_font
            background: Rectangle {
                color: theme.default_bg_unselected_color
            }
        }

        Rectangle {
            width: Math.max(0, root.width - tabBar.width)
            height: tabBar.height
            color: Qt.darker(theme.default_bg_unselected_color, 1.0)

            Rectangle {
                id: fillerLightLine
                anchors.bottom: parent.bottom
                width: parent.width
                height: theme.bevel_width
                color: theme.bevel_light_color
            }

            Rectangle {
                anchors.bottom: fillerLightLine.top
                width: parent.width
                height: theme.bevel_width
                color: theme.bevel_dark_color
            }
        }
    }

    Rectangle {
        objectName: "lineBeforeCurrentTab"
        z: 10
        x: 0
        y: root.height - 1
        width: root.currentTab ? root.currentTab.x : 0
        height: 1
        color: theme.bevel_light_color
        visible: root.currentTab !== null
    }

    Rectangle {
        objectName: "lineAfterCurrentTab"
        z: 10
        x: root.currentTab ? root.currentTab.x + root.currentTab.width : 0
        y: root.height - 1
        width: root.currentTab ? tabBar.contentWidth - root.currentTab.x - root.currentTab.width + 1 : 0
        height: 1
        color: theme.bevel_light_color
        visible: root.currentTab !== null
    }
}
