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

    // The height follows from fixed sizes and the number of rows, never from the window's own size
    // or a layout pass, so the window has its full size when it is mapped.
    readonly property int rowHeight: 35
    readonly property int commandPanelHeight: 2 * 10 + headerMetrics.height + 4
                                              + commandColumn.children.length * rowHeight
    readonly property int fittedHeight: 2 * 16 + 50 + 10 + commandPanelHeight + 10 + closeButton.implicitHeight

    signal sourceSelected(int sourceIndex)

    title: qsTr("MIDI Manager")
    visible: false
    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    color: theme.default_bg_color
    width: 660
    minimumWidth: 660
    maximumWidth: 660
    height: fittedHeight
    minimumHeight: fittedHeight
    maximumHeight: fittedHeight

    VeskTheme { id: theme }

    FontMetrics {
        id: headerMetrics
        font: theme.heavy_label
    }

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
            implicitHeight: root.commandPanelHeight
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
            id: closeButton
            objectName: "closeButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Close")
            onClicked: root.close()
        }
    }
}
