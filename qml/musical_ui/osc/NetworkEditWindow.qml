import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// Creates or changes one OSC network destination. OK hands the fields on as a request and closes;
// the window changes nothing itself.
Window {
    id: root

    property bool isEdit: false
    property alias name: nameField.text
    property alias ipAddress: ipField.text
    property int port: 5501
    property string mode: "udp"
    property string networkId: ""

    signal createRequest(string ip, int port, string mode, string name)
    signal changeRequest(string ip, int port, string mode, string name, string networkId)

    function accept() {
        const port = parseInt(portField.text, 10) || 0
        if (root.isEdit)
            root.changeRequest(ipField.text, port, root.mode, nameField.text, root.networkId)
        else
            root.createRequest(ipField.text, port, root.mode, nameField.text)
        root.close()
    }

    title: isEdit ? qsTr("Edit Network Destination") : qsTr("Create Network Destination")
    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    color: theme.default_bg_color_popup
    width: content.implicitWidth + 40
    height: content.implicitHeight + 40
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    onVisibleChanged: {
        if (!visible)
            return
        portField.text = String(root.port)
        nameField.field.forceActiveFocus()
        nameField.field.selectAll()
    }

    VeskTheme { id: theme }

    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: root.accept()
    }

    Shortcut {
        sequence: "Escape"
        onActivated: root.close()
    }

    ColumnLayout {
        id: content
        anchors.centerIn: parent
        spacing: 20

        GridLayout {
            columns: 2
            columnSpacing: 12
            rowSpacing: 10

            Text {
                text: qsTr("Display Name")
                font: theme.default_font
                color: theme.default_text_color
            }
            RecessedTextInput {
                id: nameField
                objectName: "networkNameField"
                Layout.preferredWidth: 200
            }

            Text {
                text: qsTr("Destination IP Address")
                font: theme.default_font
                color: theme.default_text_color
            }
            RecessedTextInput {
                id: ipField
                objectName: "networkIpField"
                Layout.preferredWidth: 125
            }

            Text {
                text: qsTr("Port")
                font: theme.default_font
                color: theme.default_text_color
            }
            RecessedTextInput {
                id: portField
                objectName: "networkPortField"
                Layout.preferredWidth: 60
            }

            Text {
                text: qsTr("Mode")
                font: theme.default_font
                color: theme.default_text_color
            }
            CustomComboBox {
                id: modeCombo
                Layout.preferredWidth: 125
                textRole: "text"
                valueRole: "value"
                model: [{ text: "UDP", value: "udp" }]
            }
        }

        StandardEditButtons {
            Layout.fillWidth: true
            onOkayClicked: root.accept()
            onCancelClicked: root.close()
        }
    }
}
