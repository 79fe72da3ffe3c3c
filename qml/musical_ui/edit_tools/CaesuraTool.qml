import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// A caesura: a stop at a bar and beat, shifted by a number of ticks up to the next beat.
EditTool {
    id: root

    property alias inBarModel: panel.inBarModel
    property alias inShift: panel.inShift
    property alias inShiftMax: panel.inMaxMicroshift
    property alias inShiftEnabled: panel.inShiftEnabled
    property int inShiftMin: 0

    signal changeCaesuraRequest(var bar, var beat, real inShift)
    signal createCaesuraRequest(var bar, var beat, real inShift)
    signal caesuraToolClosing()

    function ok() {
        if (isEdit)
            changeCaesuraRequest(panel.inBar, panel.inBeat, panel.inShift)
        else
            createCaesuraRequest(panel.inBar, panel.inBeat, panel.inShift)
        close()
    }

    width: panel.comboBoxWidth * 4.5
    height: mainColumn.height + 50
    flags: Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint | Qt.Dialog
    modality: Qt.ApplicationModal
    title: isEdit ? qsTr("Edit Caesura") : qsTr("Create Caesura")

    onWindowClosing: caesuraToolClosing()

    ColumnLayout {
        id: mainColumn
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 25
        spacing: 15
        focus: true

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

        StandardEditButtons {
            Layout.alignment: Qt.AlignHCenter
            onOkayClicked: root.ok()
            onCancelClicked: root.close()
        }

        EventIdLabel {
            value: root.eventId
            Layout.fillWidth: true
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
