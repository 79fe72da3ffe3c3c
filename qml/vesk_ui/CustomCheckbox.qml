import QtQuick
import QtQuick.Controls

// Check box with a 22 px box, a drawn tick and a label in a colour of the caller's choice.
CheckBox {
    id: customCheckBox

    property string checkboxTextStr: ""
    property string checkboxTextColor: String(theme.default_text_color)

    // The label is rich text; the caller's strings are shown literally.
    function escapeMarkup(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                           .replace(/"/g, "&quot;").replace(/'/g, "&#39;")
    }

    text: "<font color='" + escapeMarkup(checkboxTextColor) + "'>" + escapeMarkup(checkboxTextStr) + "</font>"
    font: theme.default_font

    VeskTheme { id: theme }

    FocusHighlight {
        anchors.fill: parent
        z: -10000
        visible: customCheckBox.activeFocus
    }

    indicator: Rectangle {
        implicitWidth: 22
        implicitHeight: 22
        x: customCheckBox.leftPadding
        y: customCheckBox.topPadding + (customCheckBox.availableHeight - height) / 2
        radius: 3
        color: customCheckBox.checked ? "steelblue" : "white"
        border.width: 2
        border.color: customCheckBox.activeFocus ? "steelblue" : "transparent"

        Canvas {
            id: tick
            anchors.fill: parent
            visible: customCheckBox.checked
            onVisibleChanged: requestPaint()
            onPaint: {
                const context = getContext("2d")
                context.clearRect(0, 0, width, height)
                context.strokeStyle = "white"
                context.lineWidth = 2
                context.beginPath()
                context.moveTo(0.2 * width, 0.5 * height)
                context.lineTo(0.4 * width, 0.7 * height)
                context.lineTo(0.8 * width, 0.3 * height)
                context.stroke()
            }
        }
    }
}
