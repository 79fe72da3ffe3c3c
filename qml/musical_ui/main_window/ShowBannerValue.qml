import QtQuick

// A label and its value side by side on the status banner. The rounded background shows only
// while there is something to show; an empty value hides its text.
Item {
    id: control

    property string label: ""
    property string value: ""
    property color labelColor: "#959595"
    property color valueColor: "white"
    property color backgroundColor: "transparent"
    property real backgroundOpacity: 1.0
    property int padding: 0
    property int fontSize: 12

    implicitWidth: row.implicitWidth + 2 * padding
    implicitHeight: row.implicitHeight + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: control.backgroundColor
        opacity: control.backgroundOpacity
        visible: control.label !== "" || control.value !== ""
    }

    Row {
        id: row
        x: control.padding
        y: control.padding
        spacing: 4

        Text {
            text: control.label
            color: control.labelColor
            font.pixelSize: control.fontSize
        }

        Text {
            text: control.value
            color: control.valueColor
            font.pixelSize: control.fontSize
            visible: control.value !== ""
        }
    }
}
