import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// "-" / recessed text / "+" input that only reports; its user steps and validates.
Item {
    id: root

    property alias value: field.text
    property int intValue: 1
    property alias editable: field.editable
    property real inputWidth: 50
    property int from: 0
    property int to: 99
    property alias textIndent: field.textIndent
    readonly property alias decrementButton: decrementButton
    readonly property alias incrementButton: incrementButton
    property var defaultValue: "\u221E"
    property alias inputFocus: field.focus

    signal incrementValue()
    signal decrementValue()
    signal editingFinished()
    signal textEdited()

    implicitWidth: row.implicitWidth + 2
    implicitHeight: 25

    function updateButtons() {
        decrementButton.enabled = intValue > from
        incrementButton.enabled = intValue < to
    }

    onIntValueChanged: updateButtons()

    Component.onCompleted: {
        intValue = defaultValue === "\u221E" ? from : parseInt(defaultValue, 10)
        value = String(defaultValue)
        updateButtons()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0

        FlatButton {
            id: decrementButton
            text: "-"
            Layout.preferredWidth: 25
            Layout.preferredHeight: 25
            onClicked: root.decrementValue()
        }

        RecessedTextInput {
            id: field
            Layout.preferredWidth: root.inputWidth
            Layout.preferredHeight: 25
            Layout.fillWidth: true
            horizontalAlignment: TextInput.AlignHCenter
            onEditingFinished: root.editingFinished()
            onTextEdited: root.textEdited()
        }

        FlatButton {
            id: incrementButton
            text: "+"
            Layout.preferredWidth: 25
            Layout.preferredHeight: 25
            onClicked: root.incrementValue()
        }
    }
}
