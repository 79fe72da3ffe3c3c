import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Slider with a zero mark that pointer drags snap to, arrow-key steps of its own,
// a reset by Alt + right click and a popup for typing the value.
Slider {
    id: control

    property real zeroMark: 0.5
    property int zeroMarkWidth: 2
    property bool showZeroMark: true
    property string barFillColor: "#26a5de"
    property real snapTolerance: 0.03
    property real step: 5.0
    property alias sliderStep: control.step
    readonly property bool isFocused: activeFocus
    property var customDisplayFunction: function (number) { return Number(number).toFixed(3) }
    property var customInvertFunction: function (text) { return parseFloat(text) }

    value: 0.5
    from: 0
    to: 1
    focusPolicy: Qt.StrongFocus

    // Keys and typed values are exact; only a dragged handle is caught by the mark.
    onMoved: {
        if (pressed)
            snapToZeroMark()
    }

    function snapToZeroMark() {
        if (showZeroMark && Math.abs(value - zeroMark) / (to - from) < snapTolerance)
            value = zeroMark
    }

    function resetToZeroMark() {
        value = showZeroMark ? zeroMark : 0
        moved()
    }

    // The popup is made when it is first wanted.
    function openValuePopup() {
        valuePopupLoader.active = true
        const popup = valuePopupLoader.item
        popup.valueInput.text = customDisplayFunction(value)
        popup.open()
    }

    // A text that does not read as a number leaves the value alone.
    function applyTypedValue(text) {
        valuePopupLoader.item.close()
        const typed = customInvertFunction(text)
        if (typeof typed !== "number" || !isFinite(typed))
            return
        value = typed
        moved()
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Right) {
            value = Math.min(value + step, to)
        } else if (event.key === Qt.Key_Left) {
            value = Math.max(value - step, from)
        } else {
            return
        }
        event.accepted = true
        moved()
    }

    VeskTheme { id: theme }

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        implicitWidth: 200
        implicitHeight: 4
        width: control.availableWidth
        height: implicitHeight
        radius: 2
        color: "#555555"

        Rectangle {
            readonly property real markPosition: (control.zeroMark - control.from) / (control.to - control.from)
            z: -1
            visible: control.showZeroMark
            x: markPosition * parent.width - control.handle.width * (markPosition - 0.5) - width / 2
            y: -7
            width: control.zeroMarkWidth
            height: parent.height + 15
            radius: 1
            color: "#666666"
        }

        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: control.barFillColor
        }
    }

    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        implicitWidth: 16
        implicitHeight: 12
        radius: 2
        color: control.pressed || control.hovered ? Qt.lighter("#69696a", 1.3) : "#69696a"

        // Its shadow, drawn from an image of what a DropShadow of radius 8, 20 samples and colour
        // #aa000000 draws around it: the same pixels without a layer and the effect's passes.
        BorderImage {
            readonly property int reach: 6

            x: -reach
            y: -reach
            z: -1
            width: parent.width + 2 * reach
            height: parent.height + 2 * reach
            source: "qrc:/images/slider_handle_shadow.png"
            border { left: 12; top: 12; right: 12; bottom: 12 }
        }

        FocusHighlight {
            anchors.fill: parent
            visible: control.activeFocus
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => {
            if (mouse.modifiers & Qt.AltModifier)
                control.resetToZeroMark()
            else
                control.openValuePopup()
        }
    }

    Loader {
        id: valuePopupLoader
        active: false
        sourceComponent: Component {
            Popup {
                id: valuePopup

                readonly property alias valueInput: valueInput

                parent: control
                x: 0
                y: 0
                width: 200
                height: 50
                modal: true
                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                onOpened: valueInput.field.forceActiveFocus()

                background: Rectangle {
                    color: Qt.darker(theme.default_bg_color, 1.4)
                    border.width: 0
                }

                contentItem: Item {
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Return) {
                            event.accepted = true
                            control.applyTypedValue(valueInput.text)
                        }
                    }

                    RowLayout {
                        anchors.centerIn: parent
                        spacing: 10

                        RecessedTextInput {
                            id: valueInput
                            Layout.preferredWidth: 120
                        }

                        FlatButton {
                            text: "OK"
                            onClicked: control.applyTypedValue(valueInput.text)
                        }
                    }
                }
            }
        }
    }
}
