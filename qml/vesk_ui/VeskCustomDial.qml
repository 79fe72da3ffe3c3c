import QtQuick
import QtQuick.Controls

// Small pan knob from -1 to 1 that snaps to the centre.
Dial {
    id: control

    property real zeroMark: 0
    property bool showZeroMark: true
    property real snapTolerance: 0.05

    readonly property real diameter: Math.max(10, Math.min(width, height))
    readonly property real pointerLength: Math.min(width, height) / 4

    from: -1
    to: 1
    value: 0.0
    implicitWidth: 25
    implicitHeight: 25
    inputMode: Dial.Horizontal

    onMoved: {
        if (showZeroMark && Math.abs(value - zeroMark) / (to - from) < snapTolerance)
            value = zeroMark
    }

    background: Item {
        implicitWidth: 25
        implicitHeight: 25

        Rectangle {
            id: zeroNotch
            visible: control.showZeroMark
            width: 3
            height: disc.height
            radius: 1
            x: disc.x + (disc.width - width) / 2
            y: disc.y - control.pointerLength / 2
            color: "lime"
        }

        Rectangle {
            id: disc
            width: control.diameter
            height: width
            radius: width / 2
            x: (control.width - width) / 2
            y: (control.height - height) / 2
            color: control.pressed || control.hovered ? Qt.lighter("#69696a", 1.3) : "#69696a"
            opacity: control.enabled ? 1 : 0.3
        }
    }

    handle: Rectangle {
        width: 2
        height: control.pointerLength
        x: (control.width - width) / 2
        y: (control.height - control.diameter) / 2
        color: "#2d2d2d"
        antialiasing: true
        transform: Rotation {
            origin.x: 1
            origin.y: control.diameter / 2
            angle: control.angle
        }
    }

    Text {
        id: leftLabel
        x: 0
        y: control.height - height / 2
        text: "L"
        font.pixelSize: 7
        color: "white"
    }

    Text {
        x: control.width - leftLabel.width
        y: control.height - leftLabel.height / 2
        text: "R"
        font.pixelSize: 7
        color: "white"
    }
}
