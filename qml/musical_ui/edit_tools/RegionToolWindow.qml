import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// Window of an edit over a region of the song: in and out bar and beat, and for most kinds one
// whole number in a spin box. The kind's own document names the requests and the closing signal;
// this one says when OK was pressed, with the picked texts and the number.
EditTool {
    id: root

    property string createTitle: ""
    property string editTitle: ""
    // Empty: the kind has no number.
    property string valueLabel: ""
    property int valueFrom: 0
    property int valueTo: 0
    property string defaultValue: "0"
    // The vamp: 0 means without end and shows as "∞".
    property bool endlessAtZero: false
    // Check the number as soon as the user has finished typing, not only on OK.
    property bool checkWhenEdited: false
    // What a text that is no number becomes: the number shown again, or left as typed.
    property bool restoreWhenNotNumber: false
    property bool showEventId: false
    property alias showSelectAll: panel.showSelectAll

    property alias barModel: panel.inBarModel
    property alias inBarModel: panel.inBarModel
    property alias intValue: spinBox.intValue
    property alias value: spinBox.value

    signal accepted(string inBar, int inBeat, string outBar, int outBeat, int count)

    readonly property string endlessText: "\u221E"

    function showNumber(number) {
        spinBox.intValue = number
        spinBox.value = endlessAtZero && number <= 0 ? endlessText : String(number)
    }

    function checkInput() {
        const text = spinBox.value.trim()
        const typed = Number(text)
        if (text !== "" && Number.isFinite(typed))
            showNumber(Math.round(Math.min(Math.max(typed, valueFrom), valueTo)))
        else if (endlessAtZero)
            showNumber(0)
        else if (restoreWhenNotNumber)
            showNumber(spinBox.intValue)
    }

    function ok() {
        if (spinBox.visible)
            checkInput()
        accepted(panel.inBar, parseInt(panel.inBeat, 10), panel.outBar, parseInt(panel.outBeat, 10),
                 spinBox.intValue)
        close()
    }

    width: panel.comboBoxWidth * 2.5
    height: mainColumn.height + 50
    flags: Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint | Qt.Dialog
    modality: Qt.ApplicationModal
    title: isEdit ? editTitle : createTitle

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
            hasDuration: true
            onInBarInputChanged: root.inBarChanged()
            onInBeatInputChanged: root.inBeatChanged()
            onPressEnter: root.ok()
        }

        Text {
            text: root.valueLabel
            visible: root.valueLabel !== ""
            Layout.alignment: Qt.AlignHCenter
            font: root.theme.default_font
            color: root.theme.default_text_color
        }

        RecessedSpinBox {
            id: spinBox
            visible: root.valueLabel !== ""
            Layout.alignment: Qt.AlignHCenter
            from: root.valueFrom
            to: root.valueTo
            defaultValue: root.defaultValue
            onIncrementValue: root.showNumber(Math.min(intValue + 1, to))
            onDecrementValue: root.showNumber(Math.max(intValue - 1, from))
            onEditingFinished: {
                if (root.checkWhenEdited)
                    root.checkInput()
            }
        }

        StandardEditButtons {
            Layout.fillWidth: true
            onOkayClicked: root.ok()
            onCancelClicked: root.close()
        }

        EventIdLabel {
            visible: root.showEventId
            value: root.eventId
            Layout.fillWidth: true
        }
    }
}
