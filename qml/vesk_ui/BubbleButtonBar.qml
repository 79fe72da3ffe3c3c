import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

// Black frame with a drop shadow around a row of BubbleButtons, 1 px seams between them.
Item {
    id: control

    default property alias contents: buttonRow.data
    property int shadowOffsetSize: 2
    property int pad: 0
    property int borderSize: 1

    implicitWidth: buttonRow.implicitWidth + pad
    implicitHeight: buttonRow.implicitHeight + pad

    Rectangle {
        id: frame
        x: control.pad / 2
        y: control.pad / 2
        width: buttonRow.implicitWidth + 2 * control.borderSize
        height: buttonRow.implicitHeight + 2 * control.borderSize
        color: "black"
        border.color: "black"
        border.width: control.borderSize

        RowLayout {
            id: buttonRow
            x: control.borderSize
            y: control.borderSize
            spacing: 1
        }
    }

    // The shadow is cast by the frame's outline alone: were its source the frame with the
    // buttons, every change of a button (the pulsing glow) would redraw the shadow's passes and
    // cost the window a second frame.
    Rectangle {
        id: outline
        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height
        color: "black"
        visible: false
    }

    DropShadow {
        anchors.fill: outline
        source: outline
        z: -5
        transparentBorder: true
        horizontalOffset: control.shadowOffsetSize
        verticalOffset: control.shadowOffsetSize
        radius: 8.0
        spread: 0
        samples: 32
        color: "#44000000"
    }
}
