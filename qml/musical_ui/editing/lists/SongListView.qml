import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The edit panel's song list: number, attacca state and name of every song. A click on a row
// asks for the song (itemClicked); a click on the state icon asks for the song's next attacca
// state (attaccaStateChanged). The rows come from the song list controller's model.
Item {
    id: root

    property alias model: listView.model
    property alias currentIndex: listView.currentIndex
    readonly property int status_col_size: 60
    readonly property int song_num_col_width: 45
    readonly property int itemRowHeight: 25
    readonly property int headerRowHeight: 35

    signal attaccaStateChanged(string song_number)
    signal itemClicked(int index)

    VeskTheme { id: theme }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: theme.bevel_width
        spacing: 0

        Row {
            Layout.fillWidth: true
            Layout.preferredHeight: root.headerRowHeight

            ListHeaderText {
                width: root.song_num_col_width
                text: "#"
                horizontalAlignment: Text.AlignHCenter
            }
            ListHeaderText {
                width: root.status_col_size
                text: "State"
                horizontalAlignment: Text.AlignHCenter
            }
            ListHeaderText {
                width: parent.width - root.song_num_col_width - root.status_col_size
                text: "Song Name"
            }
        }

        ListBevelLines { Layout.fillWidth: true }

        ListView {
            id: listView

            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            highlightFollowsCurrentItem: false
            ScrollBar.vertical: CustomScrollBar {}

            Rectangle {
                parent: listView
                anchors.fill: parent
                z: -1
                color: theme.default_bg_color
            }

            highlight: ListHighlight {
                view: listView
                color: theme.default_selected_color
            }

            delegate: Item {
                id: row

                required property int index
                required property string song_number
                required property var status
                required property string song_name

                width: listView.width
                height: root.itemRowHeight

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        listView.currentIndex = row.index
                        root.itemClicked(row.index)
                    }
                }

                Text {
                    id: numberText
                    width: root.song_num_col_width
                    height: parent.height
                    text: row.song_number
                    color: "white"
                    font: theme.default_font
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                Image {
                    id: stateIcon
                    objectName: "stateIcon"
                    x: numberText.width + (root.status_col_size - width) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    sourceSize: Qt.size(20, 20)
                    fillMode: Image.PreserveAspectFit
                    source: row.status === "x" ? "qrc:/images/x.svg"
                          : row.status === "continue" ? "qrc:/images/down.svg"
                          : "qrc:/images/check.svg"

                    MouseArea {
                        id: stateArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.attaccaStateChanged(row.song_number)
                    }

                    VeskLazyToolTip {
                        objectName: "stateToolTip"
                        delay: 500
                        visible: stateArea.containsMouse
                        text: row.status === "x" ? "Skip song"
                            : row.status === "continue" ? "Auto-play next song (attacca)"
                            : "Play song when cued"
                    }
                }

                Text {
                    x: root.song_num_col_width + root.status_col_size
                    width: parent.width - x - 40
                    height: parent.height
                    text: row.song_name
                    color: "white"
                    font: theme.default_font
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
