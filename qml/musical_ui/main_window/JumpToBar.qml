import QtQuick
import QtQuick.Controls
import com.veskworks.vesk_ui

// The jump-to-bar prompt: a bar label typed and submitted with Enter or OK. The window hands
// the answer back through result(); a bar the song lacks keeps the prompt open on Enter.
Item {
    id: control

    property string barNum: "0"
    property int fontSize: 10
    property alias promptText: barField.placeholderText

    signal ok()

    function open() {
        popup.open()
        barField.forceActiveFocus()
    }

    function exit() {
        barField.clear()
        barField.forceActiveFocus()
        popup.close()
    }

    function submit() {
        barNum = barField.text
        barField.clear()
        ok()
    }

    function result(success) {
        if (success) {
            popup.close()
            return
        }
        barField.text = "Bar not found!"
        barField.selectAll()
    }

    VeskTheme { id: theme }

    Popup {
        id: popup
        objectName: "jumpToBarPopup"
        x: 300
        y: 220
        width: 280
        height: 50
        padding: 5
        modal: true
        dim: true
        focus: true
        onClosed: control.exit()

        Overlay.modal: Rectangle { color: "#88000000" }

        background: Rectangle {
            color: theme.default_bg_color_popup
            border.color: theme.light_border_color
        }

        contentItem: Row {
            spacing: 10

            TextField {
                id: barField
                objectName: "barField"
                width: 120
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                placeholderText: "Enter Bar Number"
                placeholderTextColor: theme.dim_text_color
                font.pixelSize: control.fontSize
                background: Rectangle { color: "black" }
                onAccepted: control.submit()
            }

            FlatButton {
                objectName: "cancelButton"
                width: 60
                horizontalPadding: 2
                anchors.verticalCenter: parent.verticalCenter
                text: "Cancel"
                onClicked: control.exit()
            }

            FlatButton {
                objectName: "okButton"
                width: 60
                horizontalPadding: 2
                anchors.verticalCenter: parent.verticalCenter
                isDefault: true
                text: "OK"
                onClicked: {
                    control.submit()
                    control.exit()
                }
            }
        }
    }
}
