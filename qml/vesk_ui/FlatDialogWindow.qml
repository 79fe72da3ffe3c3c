import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import "MessageTypes.js" as MessageTypes

// Message dialog: a typed icon, a heading, the message, an optional
// "Do not show again" box and one "OK" button.
Window {
    id: root

    property string type: "INFO"
    property alias title: heading.text
    property alias text: message.text
    property alias showCheckbox: neverShowCheckbox.visible

    signal accepted()
    signal checkboxConfirmed()

    function getIconFromType(messageType) { return MessageTypes.iconFor(messageType) }
    function getIconColorFromType(messageType) { return MessageTypes.colorFor(messageType) }
    function getDefaultTitleFromType(messageType) { return MessageTypes.defaultTitleFor(messageType) }

    visible: false
    modality: Qt.ApplicationModal
    flags: Qt.CustomizeWindowHint | Qt.WindowCloseButtonHint | Qt.Dialog
    color: theme.default_bg_color_popup
    maximumWidth: 325
    minimumWidth: maximumWidth
    width: maximumWidth
    maximumHeight: content.height + 32
    minimumHeight: maximumHeight
    height: maximumHeight

    VeskTheme { id: theme }

    Item {
        anchors.fill: parent
        anchors.margins: 16
        focus: true

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                okayButton.clicked()
            }
        }

        ColumnLayout {
            id: content
            width: parent.width
            spacing: 16

            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: iconImg.width
                implicitHeight: iconImg.height

                Image {
                    id: iconImg
                    source: root.getIconFromType(root.type)
                    sourceSize.width: 72
                    sourceSize.height: 72
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }

                ColorOverlay {
                    anchors.fill: iconImg
                    source: iconImg
                    color: root.getIconColorFromType(root.type)
                    antialiasing: true
                }
            }

            Text {
                id: heading
                Layout.alignment: Qt.AlignHCenter
                color: theme.light_text_color
                font.pixelSize: theme.default_font.pixelSize + 1
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }

            Text {
                id: message
                Layout.fillWidth: true
                font: theme.default_font
                color: theme.default_text_color
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }

            CustomCheckbox {
                id: neverShowCheckbox
                Layout.alignment: Qt.AlignHCenter
                checkboxTextStr: "Do not show again"
                visible: false
            }

            FlatButton {
                id: okayButton
                Layout.alignment: Qt.AlignHCenter
                text: "OK"
                isDefault: true
                onClicked: {
                    root.close()
                    root.accepted()
                    if (neverShowCheckbox.checked)
                        root.checkboxConfirmed()
                }
            }
        }
    }
}
