import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// An OSC cue: a command sent to a network destination at a bar and beat, shifted by a number of
// ticks up to the next beat.
EditTool {
    id: root

    property alias strValue: commandText.text
    property alias networkModel: networkPicker.model
    property alias networkCurrentIndex: networkPicker.currentIndex
    property alias inShift: panel.inShift
    property int inShiftMin: 0
    property alias inShiftMax: panel.inMaxMicroshift
    property alias inShiftEnabled: panel.inShiftEnabled

    signal createRequest(string bar, int beat, string text, string networkId, real inShift)
    signal changeRequest(string bar, int beat, string text, string networkId, real inShift)
    signal toolClosing()

    // No destination picked names none.
    function pickedNetworkId() {
        return networkPicker.currentIndex >= 0 && networkPicker.currentValue !== undefined
            ? String(networkPicker.currentValue) : ""
    }

    function ok() {
        const beat = parseInt(panel.inBeat, 10)
        if (isEdit)
            changeRequest(panel.inBar, beat, commandText.text, pickedNetworkId(), panel.inShift)
        else
            createRequest(panel.inBar, beat, commandText.text, pickedNetworkId(), panel.inShift)
        close()
    }

    width: panel.comboBoxWidth * 4.5
    height: mainColumn.implicitHeight + 50
    flags: Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint | Qt.Dialog
    modality: Qt.ApplicationModal
    title: isEdit ? qsTr("Edit OSC Command") : qsTr("Create OSC Command")

    onWindowClosing: toolClosing()

    ColumnLayout {
        id: mainColumn
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 25
        spacing: 15

        Keys.onReturnPressed: root.ok()

        BarAndBeatPanel {
            id: panel
            objectName: "barAndBeatPanel"
            Layout.fillWidth: true
            hasDuration: false
            hasMicroshift: true
            inMinMicroshift: root.inShiftMin
            onInBarInputChanged: root.inBarChanged()
            onInBeatInputChanged: root.inBeatChanged()
            onPressEnter: root.ok()
        }

        Text {
            text: qsTr("Network")
            font: root.theme.default_font
            color: root.theme.default_text_color
        }

        CustomComboBox {
            id: networkPicker
            objectName: "networkPicker"
            Layout.preferredWidth: 200
            textRole: "name"
            valueRole: "networkId"
            onEnterPressed: root.ok()
        }

        Text {
            text: qsTr("OSC Command")
            font: root.theme.default_font
            color: root.theme.default_text_color
        }

        RecessedTextInput {
            id: commandText
            objectName: "commandText"
            Layout.fillWidth: true
            horizontalAlignment: TextInput.AlignLeft
            focus: true
            // Not the field's own 32,767: a longer stored command would be cut. One UDP datagram
            // carries at most 65,527 bytes, so what this cuts cannot be sent, and OK refuses it.
            field.maximumLength: 65527
        }

        Text {
            text: qsTr("Example Commands")
            font: root.theme.default_font
            color: root.theme.default_text_color
        }

        Text {
            text: "/vesk/volume (-#db)\n/vesk/fadeout (#time)\n/vesk/fadeto (-#db) (#time)"
            font.family: "Courier New"
            font.pixelSize: root.theme.default_font.pixelSize - 2
            color: root.theme.default_text_color
        }

        StandardEditButtons {
            Layout.alignment: Qt.AlignHCenter
            onOkayClicked: root.ok()
            onCancelClicked: root.close()
        }

        EventIdLabel {
            visible: false
            value: root.eventId
        }
    }
}
