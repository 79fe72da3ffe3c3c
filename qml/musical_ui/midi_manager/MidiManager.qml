import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// The MIDI input from which remote commands are taken, with its lamp, and the command rows, which
// the owner places into `commandColumnObject`.
Window {
    id: root

    property alias sourceModel: sourceBox.model
    property alias sourceIndex: sourceBox.currentIndex
    property bool sourceStatus: false
    readonly property alias commandColumnObject: commandColumn

    readonly property var columnWidths: [125, 150, 75, 75, 100, 40]
    readonly property var columnTitles: ["Command", "MIDI Status", "Channel", "Note", "Learn", "Status"]

    signal sourceSelected(int sourceIndex)

    title: qsTr("MIDI Manager")
    visible: false
    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    color: theme.default_bg_color
    width: 660
    minimumWidth: width
    maximumWidth: width
    height: content.implicitHeight + 32
    minimumHeight: height
    maximumHeight: height

    VeskTheme { id: theme }

    Shortcut {
        sequence: "Escape"
        onActivated: root.close()
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            color: Qt.lighter(theme.default_bg_color, 1.25)

            RowLayout {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 10

                Text {
                    text: qsTr("MIDI Source")
                    font: theme.default_font
                    color: theme.default_text_color
                }
                CustomComboBox {
                    id: sourceBox
                    objectName: "sourceBox"
                    Layout.preferredWidth: 250
                    currentIndex: 0
                    onActivated: root.sourceSelected(sourceBox.currentIndex)
                }
                Indicator {
                    objectName: "sourceLamp"
                    value: root.sourceStatus
                }
                Item { Layout.fillWidth: true }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: commandPanel.implicitHeight + 20
            color: Qt.lighter(theme.default_bg_color, 1.25)

            ColumnLayout {
                id: commandPanel
                anchors.fill: parent
                anchors.margins: 10
                spacing: 4

                Row {
                    Repeater {
                        model: root.columnTitles
                        Text {
                            required property int index
                            required property string modelData
                            width: root.columnWidths[index]
                            text: modelData
                            font: theme.heavy_label
                            color: theme.light_text_color
                            horizontalAlignment: index === root.columnTitles.length - 1 ? Text.AlignHCenter
                                                                                      : Text.AlignLeft
                        }
                    }
                }

                Column {
                    id: commandColumn
                    objectName: "commandColumn"
                }
            }
        }

        FlatButton {
            objectName: "closeButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Close")
            onClicked: root.close()
        }
    }
}
