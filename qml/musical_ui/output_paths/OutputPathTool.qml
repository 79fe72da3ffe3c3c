import QtQuick
import QtQuick.Window
import com.veskworks.vesk_ui

// Creates or changes one output path: its name and the audio device that plays it on this machine.
// OK hands the fields on as a request and closes; the window changes nothing itself.
EditTool {
    id: root

    property alias pathName: nameInput.text
    property alias pathDevice: deviceInput.currentValue
    property alias pathDeviceIndex: deviceInput.currentIndex
    property alias deviceList: deviceInput.model

    signal changePathRequest(string pathName, string pathDevice)
    signal createPathRequest(string pathName, string pathDevice)
    signal pathToolClosing()

    // Makes the device of that name current; nothing changes when the list has none.
    function selectDevice(deviceName) {
        const index = deviceInput.indexOfValue(deviceName)
        if (index >= 0)
            deviceInput.currentIndex = index
    }

    function ok() {
        if (isEdit)
            changePathRequest(nameInput.text, deviceInput.currentValue)
        else
            createPathRequest(nameInput.text, deviceInput.currentValue)
        close()
    }

    width: 250
    height: 250
    flags: Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    modality: Qt.ApplicationModal
    title: isEdit ? qsTr("Edit Output Path") : qsTr("Create Output Path")

    onWindowClosing: pathToolClosing()

    Text {
        id: nameLabel
        x: 10
        y: 15
        text: qsTr("Output Path Name")
        font: root.theme.default_font
        color: root.theme.default_text_color
    }

    RecessedTextInput {
        id: nameInput
        objectName: "pathNameInput"
        anchors.top: nameLabel.bottom
        anchors.topMargin: 15
        anchors.right: parent.right
        anchors.rightMargin: 10
        width: root.width - 20
        focus: true
    }

    Text {
        id: deviceLabel
        x: 10
        anchors.top: nameInput.bottom
        anchors.topMargin: 15
        text: qsTr("Output Device")
        font: root.theme.default_font
        color: root.theme.default_text_color
    }

    CustomComboBox {
        id: deviceInput
        objectName: "pathDeviceInput"
        anchors.top: deviceLabel.bottom
        anchors.topMargin: 5
        anchors.right: parent.right
        anchors.rightMargin: 10
        width: root.width - 20
        model: ["Speaker 1", "Speaker 2"]
    }

    StandardEditButtons {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        onOkayClicked: root.ok()
        onCancelClicked: root.close()
    }
}
