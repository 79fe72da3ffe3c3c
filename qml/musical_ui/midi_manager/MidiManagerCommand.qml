import QtQuick
import com.veskworks.vesk_ui

// One remote command of the MIDI manager: its name, the MIDI message that triggers it (status,
// channel and note), "Learn" and a lamp. While `initializing` is on, changes made from outside
// send nothing.
Item {
    id: root

    property string commandName: "Command"
    property var midiStatusModel
    property alias midiStatusIndex: statusBox.currentIndex
    property alias channelIndex: channelBox.currentIndex
    property alias midiNoteIndex: noteBox.currentIndex
    property bool learnedCommand: false
    property bool learningCommand: false
    property bool enabledCommand: true
    property bool initializing: true
    property var columnWidths

    readonly property var defaultColumnWidths: [125, 150, 75, 75, 100, 40]

    signal learnClicked()
    signal midiStatusChanged(int newStatus)
    signal channelChanged(int newChannel)
    signal noteChanged(int newNote)

    function columnWidth(column) {
        return (root.columnWidths ? root.columnWidths : root.defaultColumnWidths)[column]
    }

    // "1" to "count" or "0" to "count - 1".
    function numberTexts(count, first) {
        return Array.from({ length: count }, (_, index) => String(index + first))
    }

    implicitWidth: cells.implicitWidth
    height: 35

    VeskTheme { id: theme }

    Row {
        id: cells
        height: root.height

        Text {
            width: root.columnWidth(0)
            height: parent.height
            text: root.commandName
            font: theme.default_font
            color: theme.default_text_color
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        Item {
            width: root.columnWidth(1)
            height: parent.height

            CustomComboBox {
                id: statusBox
                objectName: "midiStatusBox"
                width: parent.width - 10
                anchors.verticalCenter: parent.verticalCenter
                enabled: root.enabledCommand
                model: root.midiStatusModel
                textRole: "displayname"
                valueRole: "value"
                currentIndex: -1
                onCurrentValueChanged: {
                    if (root.initializing)
                        return
                    console.log("Selected " + currentIndex + ": " + currentValue)
                    root.midiStatusChanged(currentValue)
                }
            }
        }

        Item {
            width: root.columnWidth(2)
            height: parent.height

            CustomComboBox {
                id: channelBox
                objectName: "channelBox"
                width: parent.width - 10
                anchors.verticalCenter: parent.verticalCenter
                enabled: root.enabledCommand
                model: root.numberTexts(16, 1)
                currentIndex: -1
                onCurrentIndexChanged: {
                    if (!root.initializing)
                        root.channelChanged(currentIndex)
                }
            }
        }

        Item {
            width: root.columnWidth(3)
            height: parent.height

            CustomComboBox {
                id: noteBox
                objectName: "noteBox"
                width: parent.width - 10
                anchors.verticalCenter: parent.verticalCenter
                enabled: root.enabledCommand
                model: root.numberTexts(128, 0)
                currentIndex: -1
                onCurrentIndexChanged: {
                    if (!root.initializing)
                        root.noteChanged(currentIndex)
                }
            }
        }

        Item {
            width: root.columnWidth(4)
            height: parent.height

            FlatButton {
                objectName: "learnButton"
                width: parent.width - 10
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Learn")
                enabled: root.enabledCommand
                onClicked: root.learnClicked()
            }
        }

        Item {
            width: root.columnWidth(5)
            height: parent.height

            Indicator {
                objectName: "commandLamp"
                anchors.centerIn: parent
                value: root.learnedCommand
                learning: root.learningCommand
            }
        }
    }
}
