import QtQuick
import QtQuick.Layouts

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

    // The shadow of the frame's outline, drawn from an image of what a DropShadow of radius 8, 32
    // samples and colour #44000000 draws around a rectangle: the same pixels without the effect's
    // offscreen passes and shaders, and never redrawn when a button changes (the pulsing glow).
    BorderImage {
        readonly property int reach: 3

        x: frame.x + control.shadowOffsetSize - reach
        y: frame.y + control.shadowOffsetSize - reach
        z: -5
        width: frame.width + 2 * reach
        height: frame.height + 2 * reach
        source: "qrc:/images/button_bar_shadow.png"
        border { left: 6; top: 6; right: 6; bottom: 6 }
    }
}
