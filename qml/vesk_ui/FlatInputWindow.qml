import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import "MessageTypes.js" as MessageTypes

// Question dialog: a typed message, a one-line input, up to three buttons and an
// optional confirmation box that must be ticked before it can be accepted.
Window {
    id: root

    property string type: "INFO"
    property alias title: heading.text
    property alias text: message.text
    property alias value: txtInput.text
    property alias showInputField: txtInput.visible
    property alias acceptButtonText: okayButton.text
    property alias cancelButtonText: cancelButton.text
    property alias negateButtonText: negateButton.text
    property alias showNegateButton: negateButton.visible
    property bool showConfirmation: false
    property string confirmationPreamble: ""
    property string confirmationText: ""

    signal accepted()
    signal cancelled()
    signal negated()

    function getIconFromType(messageType) { return MessageTypes.iconFor(messageType) }
    function getIconColorFromType(messageType) { return MessageTypes.colorFor(messageType) }
    function getDefaultTitleFromType(messageType) { return MessageTypes.defaultTitleFor(messageType) }

    // Only web and mail links leave the program.
    function openLink(link) {
        if (/^(https?|mailto):/i.test(link))
            Qt.openUrlExternally(link)
    }

    visible: false
    modality: Qt.ApplicationModal
    flags: Qt.CustomizeWindowHint | Qt.WindowCloseButtonHint | Qt.Dialog
    color: theme.default_bg_color_popup
    maximumWidth: 425
    minimumWidth: maximumWidth
    width: maximumWidth
    maximumHeight: content.height + 32
    minimumHeight: maximumHeight
    height: maximumHeight

    // Takes the keyboard once shown, so its keys work without a click first.
    onVisibleChanged: {
        if (visible)
            requestActivate()
    }

    onClosing: {
        console.log("Closing")
        root.close()
    }

    VeskTheme { id: theme }

    // Application-wide while shown: the keys answer whatever holds the focus (the field may be
    // hidden), and whichever window of the program they reach, even before Qt makes this window
    // its focus window, which a window-wide shortcut waits for and which can lag behind the window
    // manager's focus. Application-modal, it owns the keys while shown; hidden, it leaves them to
    // the other windows. An open menu of the field takes them first.
    Shortcut {
        sequence: "Escape"
        context: Qt.ApplicationShortcut
        enabled: root.visible && !txtInput.menuShown
        // A shown third button is the one that calls the question off; the cancel button then
        // carries an answer (such as "Close Without Saving").
        onActivated: negateButton.visible ? negateButton.clicked() : cancelButton.clicked()
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        context: Qt.ApplicationShortcut
        enabled: root.visible && !txtInput.menuShown
        onActivated: {
            if (okayButton.enabled)
                okayButton.clicked()
        }
    }

    Item {
        anchors.fill: parent
        anchors.margins: 16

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

            Text {
                id: preamble
                Layout.fillWidth: true
                visible: root.showConfirmation && root.confirmationPreamble !== ""
                text: root.confirmationPreamble
                textFormat: Text.StyledText
                linkColor: "white"
                font: theme.default_font
                color: theme.default_text_color
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                onLinkActivated: (link) => root.openLink(link)
            }

            CustomCheckbox {
                id: confirmationBox
                visible: root.showConfirmation
                checkboxTextStr: root.confirmationText
                checkboxTextColor: "white"
            }

            RecessedTextInput {
                id: txtInput
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter
                backgroundColor: Qt.lighter(theme.default_bg_color, 1.5)
                // Takes the typing; the keys above do not depend on it.
                Component.onCompleted: field.focus = true
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter

                FlatButton {
                    id: cancelButton
                    objectName: "cancelButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Cancel"
                    onClicked: {
                        root.close()
                        root.cancelled()
                    }
                }

                FlatButton {
                    id: okayButton
                    objectName: "okayButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: "OK"
                    isDefault: true
                    enabled: (!root.showConfirmation || confirmationBox.checked)
                             && (!txtInput.visible || root.value.trim() !== "")
                    onClicked: {
                        root.close()
                        root.accepted()
                    }
                }

                FlatButton {
                    id: negateButton
                    objectName: "negateButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: ""
                    visible: false
                    onClicked: {
                        root.close()
                        root.negated()
                    }
                }
            }
        }
    }
}
