import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The edit panel's marker list: name and bar location of the current song's markers. The row of
// the last marker passed while playing is shaded (passedIndex). A click makes the row current and
// reports it (itemClicked, currentItemChanged); a double click asks to edit it (editSelectedItem).
// The rows come from the marker list controller's model.
Item {
    id: root

    property alias model: listView.model
    property alias currentIndex: listView.currentIndex
    property int passedIndex: -1
    property int marker_loc_col_width: 100
    readonly property int itemRowHeight: 25
    readonly property int headerRowHeight: 35

    signal currentItemChanged(int index)
    signal editSelectedItem()
    signal itemClicked()

    VeskTheme { id: theme }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: theme.bevel_width
        spacing: 0

        Row {
            Layout.fillWidth: true
            Layout.preferredHeight: root.headerRowHeight
            leftPadding: 10

            ListHeaderText {
                width: parent.width - parent.leftPadding - root.marker_loc_col_width
                text: "Marker Name"
            }
            ListHeaderText {
                width: root.marker_loc_col_width
                text: "Location"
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
            onCurrentItemChanged: root.currentItemChanged(currentIndex)

            Rectangle {
                parent: listView
                anchors.fill: parent
                z: -1
                color: theme.default_bg_color
            }

            highlight: ListHighlight {
                view: listView
                color: Qt.lighter(theme.default_selected_color, 1.1)
            }

            delegate: Item {
                id: row

                required property int index
                required property string name
                required property string location
                readonly property bool isPassed: row.index === root.passedIndex && !ListView.isCurrentItem

                x: 10
                width: listView.width - x
                height: root.itemRowHeight

                Rectangle {
                    anchors.fill: parent
                    color: row.isPassed ? Qt.darker(theme.default_selected_color, 1.3) : "transparent"
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        listView.currentIndex = row.index
                        root.itemClicked()
                        root.currentItemChanged(listView.currentIndex)
                    }
                    onDoubleClicked: root.editSelectedItem()
                }

                ElidedCellText {
                    width: parent.width - root.marker_loc_col_width
                    text: row.name
                }

                ElidedCellText {
                    x: parent.width - root.marker_loc_col_width
                    width: root.marker_loc_col_width
                    text: row.location
                    maximumLineCount: 1
                }
            }
        }
    }
}
