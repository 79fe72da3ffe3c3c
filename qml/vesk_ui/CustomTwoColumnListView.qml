import QtQuick
import QtQuick.Controls

// List of rows with two text columns from the roles `first` and `second`. Reads `theme`
// from the document that places it.
ListView {
    id: root

    property int rowHeight: 30
    property var colWidths: [width / 2, width / 2]
    property var leftSpacerWidth: 10

    clip: true
    activeFocusOnTab: true
    flickableDirection: Flickable.VerticalFlick
    highlightFollowsCurrentItem: true
    highlightMoveDuration: 250
    headerPositioning: ListView.OverlayHeader

    Keys.onDownPressed: {
        if (currentIndex < count - 1)
            currentIndex += 1
    }
    Keys.onUpPressed: {
        if (currentIndex > 0)
            currentIndex -= 1
    }

    ScrollBar.vertical: CustomScrollBar {
        policy: ScrollBar.AlwaysOn
    }

    Rectangle {
        parent: root
        anchors.fill: parent
        z: -1
        color: Qt.lighter(theme.default_bg_color, 1.25)
    }

    Rectangle {
        parent: root
        anchors.fill: parent
        z: 10
        color: "transparent"
        border.color: theme.default_selected_color_intense
        border.width: 2
        opacity: 0.7
        visible: root.activeFocus
    }

    highlight: Rectangle {
        width: root.width
        height: root.rowHeight
        color: theme.default_selected_color
    }

    delegate: Item {
        id: row

        required property int index
        required property var first
        required property var second
        readonly property bool isCurrent: ListView.isCurrentItem

        width: parent ? parent.width : 125
        height: root.rowHeight

        FocusHighlight {
            anchors.fill: parent
            visible: root.activeFocus && row.isCurrent
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            hoverEnabled: true
            onClicked: {
                root.currentIndex = row.index
                root.forceActiveFocus()
            }
        }

        Row {
            Rectangle {
                width: root.leftSpacerWidth
                height: 20
                color: "transparent"
            }

            Text {
                width: root.colWidths[0]
                height: root.rowHeight
                text: row.first
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font: theme.default_font
                color: row.isCurrent ? "white" : theme.default_text_color
            }

            Text {
                width: root.colWidths[1]
                height: root.rowHeight
                text: row.second
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font: theme.default_font
                color: row.isCurrent ? "white" : theme.default_text_color
            }
        }
    }
}
