import QtQuick
import QtQuick.Controls
import com.veskworks.vesk_ui

// One list of change-log versions under its title: the version and its modification date per row.
// A click makes a row current and reports which list it belongs to (listHasFocus). Rows are named
// "localLogRow<n>" or "serverLogRow<n>". A failure text, when set, shows in place of the rows.
Item {
    id: root

    property bool isLocal: true
    property alias model: listView.model
    property alias index: listView.currentIndex
    property var titles: ["Log Version", "Modified"]
    property int rowHeight: 30
    property var colWidths: [listView.width * 0.35, listView.width * 0.65]
    property int leftSpacerWidth: 10
    property alias title: titleText.text
    property alias failureText: failureLabel.text

    signal listHasFocus(bool isLocal)

    function isSelected() {
        return root.index > -1
    }

    VeskTheme { id: theme }

    Component.onCompleted: listView.currentIndex = -1

    Column {
        id: header

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 5
        spacing: 5

        Text {
            id: titleText

            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
            color: "white"
        }

        Row {
            height: 20

            Item {
                width: root.leftSpacerWidth
                height: parent.height
            }

            Repeater {
                model: root.titles

                Text {
                    required property int index
                    required property string modelData

                    width: root.colWidths[index]
                    height: 20
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: modelData
                    font.pixelSize: 14
                    font.bold: true
                    color: theme.default_text_header_color
                }
            }
        }
    }

    Rectangle {
        anchors.fill: listView
        color: Qt.lighter(theme.default_bg_color, 1.25)
    }

    ListView {
        id: listView

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 5
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        highlightFollowsCurrentItem: false

        highlight: Rectangle {
            width: listView.width
            height: root.rowHeight
            y: listView.currentItem ? listView.currentItem.y : 0
            color: theme.default_selected_color

            Behavior on y {
                SmoothedAnimation { duration: 250 }
            }
        }

        ScrollBar.vertical: ScrollBar {
            id: scrollBar

            policy: listView.contentHeight > listView.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff

            background: Rectangle {
                implicitWidth: 20
                color: Qt.lighter(theme.default_bg_color, 0.7)
            }

            contentItem: Rectangle {
                implicitWidth: 6
                implicitHeight: 20
                color: scrollBar.hovered ? theme.lighter_bg_color_popup : Qt.darker(theme.lighter_bg_color_popup, 1.3)

                BasicBevel {}
            }
        }

        delegate: Item {
            id: row

            required property int index
            required property string version
            required property string modified
            readonly property color textColor: ListView.isCurrentItem ? "white" : theme.default_text_color

            objectName: (root.isLocal ? "localLogRow" : "serverLogRow") + index
            width: listView.width
            height: root.rowHeight

            Row {
                anchors.fill: parent

                Item {
                    width: root.leftSpacerWidth
                    height: parent.height
                }

                Text {
                    width: root.colWidths[0]
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    color: row.textColor
                    text: row.version
                }

                Text {
                    width: root.colWidths[1]
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    color: row.textColor
                    text: row.modified
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: {
                    listView.currentIndex = row.index
                    root.listHasFocus(root.isLocal)
                }
            }
        }
    }

    Text {
        id: failureLabel

        anchors.fill: listView
        anchors.margins: 10
        visible: text !== ""
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 14
        color: theme.default_text_color
    }
}
