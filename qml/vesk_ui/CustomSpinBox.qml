import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// "-" / text / "+" whole-number input that keeps itself within [from, to]; with
// underflowWithInfinite one step below `from` reads "Infinite".
Item {
    id: root

    property alias value: textInput.text
    property int intValue: 1
    property alias editable: textInput.editable
    property bool underflowWithInfinite: false
    property int from: 0
    property int to: 99

    signal validateInput()

    height: 25

    // Clamps intValue, then sets the text and the buttons to match it.
    function applyBounds() {
        const isInfinite = underflowWithInfinite && intValue === from - 1
        const clamped = isInfinite ? intValue : Math.min(Math.max(intValue, from), to)
        if (clamped !== intValue) {
            intValue = clamped
            return
        }
        decrementButton.enabled = !isInfinite && (intValue > from || underflowWithInfinite)
        incrementButton.enabled = intValue < to
        value = isInfinite ? "Infinite" : String(intValue)
    }

    // Bounds apply once every start property is set, whatever order they come in.
    onIntValueChanged: {
        if (construction.completed)
            applyBounds()
    }
    Component.onCompleted: {
        construction.completed = true
        applyBounds()
    }

    QtObject {
        id: construction
        property bool completed: false
    }

    onValidateInput: {
        const typed = parseInt(value, 10)
        if (isNaN(typed)) {
            if (underflowWithInfinite)
                intValue = from - 1
            applyBounds()
            return
        }
        intValue = Math.min(Math.max(typed, from), to)
        applyBounds()
    }

    RowLayout {
        id: row
        anchors.fill: parent

        FlatButton {
            id: decrementButton
            text: "-"
            Layout.preferredWidth: 25
            Layout.preferredHeight: 25
            onClicked: root.intValue -= 1
        }

        CustomTextInput {
            id: textInput
            text: "1"
            Layout.preferredWidth: root.width - 50 - 4 * row.spacing
            Layout.preferredHeight: 25
            horizontalAlignment: TextEdit.AlignHCenter
            onEditingFinished: root.validateInput()
        }

        FlatButton {
            id: incrementButton
            text: "+"
            Layout.preferredWidth: 25
            Layout.preferredHeight: 25
            onClicked: root.intValue += 1
        }
    }
}
