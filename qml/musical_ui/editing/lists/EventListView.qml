import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The edit panel's event list: icon, in and out bars, kind and value of the current song's edits.
// A click makes the row current and reports it (currentItemChanged); a double click asks to edit
// it (editSelectedItem), except on an OSC cue while OSC is off. The rows come from the event list
// controller's model.
Item {
    id: root

    property alias model: listView.model
    property alias currentIndex: listView.currentIndex
    property var headerNames: ["", "In", "Out", "Type", "Value"]
    property var headerWidths: [0.07, 0.22, 0.22, 0.19, 0.3]
    readonly property int itemRowHeight: 25
    readonly property int headerRowHeight: 35
    property int headerBarWidth: listView.width - scrollBar.width - 10
    property bool enableOsc: true

    signal currentItemChanged(int index)
    signal editSelectedItem()

    function getSourceImage(type) {
        switch (type) {
        case "Caesura": return "qrc:/images/caesura.svg"
        case "Click": return "qrc:/images/click_event.svg"
        case "Cut": return "qrc:/images/cut.svg"
        case "Fermata":
        case "Skip": return "qrc:/images/fermata_event.svg"
        case "Repeat": return "qrc:/images/repeat_event.svg"
        case "Tempo":
        case "TempoScale": return "qrc:/images/tempo_event.svg"
        case "Vamp": return "qrc:/images/vamp_event.svg"
        case "Transpose": return "qrc:/images/transpose_event.svg"
        case "Sfx": return "qrc:/images/sfx.svg"
        case "Ambient Sfx": return "qrc:/images/ambient_audio_event.svg"
        case "OSC": return "qrc:/images/lan.svg"
        default: return ""
        }
    }

    function columnWidth(column) {
        return Math.floor(headerWidths[column] * headerBarWidth)
    }

    VeskTheme { id: theme }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: theme.bevel_width
        spacing: 0

        Row {
            Layout.fillWidth: true
            Layout.preferredHeight: root.headerRowHeight

            Repeater {
                model: root.headerNames

                ListHeaderText {
                    required property int index
                    required property string modelData
                    width: root.columnWidth(index)
                    text: modelData
                }
            }
        }

        ListBevelLines {
            Layout.fillWidth: true

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.ArrowCursor
            }
        }

        ListView {
            id: listView

            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            highlightFollowsCurrentItem: false
            ScrollBar.vertical: CustomScrollBar { id: scrollBar }
            onCurrentItemChanged: root.currentItemChanged(currentIndex)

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
                required property string type
                required property string count
                required property string out
                // "in" is a JavaScript keyword, so the role is read through the model object.
                required property var model

                x: 10
                width: listView.width - x
                height: root.itemRowHeight

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        listView.currentIndex = row.index
                        root.currentItemChanged(row.index)
                    }
                    onDoubleClicked: {
                        if (row.type !== "OSC" || root.enableOsc)
                            root.editSelectedItem()
                    }
                }

                Row {
                    anchors.fill: parent

                    Item {
                        width: root.columnWidth(0)
                        height: parent.height

                        Image {
                            anchors.centerIn: parent
                            width: 16
                            height: 16
                            sourceSize: Qt.size(16, 16)
                            fillMode: Image.PreserveAspectFit
                            source: root.getSourceImage(row.type)
                        }
                    }
                    ListCellText {
                        width: root.columnWidth(1)
                        text: row.model["in"]
                    }
                    ListCellText {
                        width: root.columnWidth(2)
                        text: row.out
                    }
                    ListCellText {
                        width: root.columnWidth(3)
                        text: row.type
                    }
                    ListCellText {
                        width: root.columnWidth(4) - scrollBar.width
                        text: row.count
                    }
                }
            }
        }
    }
}
