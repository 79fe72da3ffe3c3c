import QtQuick
import QtQuick.Controls

// The triangle a menu row shows when it opens a sub-menu; white while the row is highlighted.
Canvas {
    required property MenuItem row

    x: row.width - width
    implicitWidth: 40
    implicitHeight: 40
    visible: row.subMenu !== null
    property bool highlighted: row.highlighted
    onHighlightedChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.clearRect(0, 0, width, height)
        ctx.fillStyle = highlighted ? "#ffffff" : "#AAAAAA"
        ctx.beginPath()
        ctx.moveTo(15, 15)
        ctx.lineTo(width - 15, height / 2)
        ctx.lineTo(15, height - 15)
        ctx.closePath()
        ctx.fill()
    }
}
