import QtQuick
import QtQuick.Controls

// Thin progress bar with a gloss that runs to the tip of the fill after each change.
ProgressBar {
    id: control

    property color fillColor: "#26a5de"
    property color backgroundColor: "#525252"
    property int boxRadius: 3
    property int barHeight: 12

    onValueChanged: gloss.restart()
    Component.onCompleted: gloss.start()

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: control.barHeight
        color: control.backgroundColor
        radius: control.boxRadius
    }

    contentItem: Item {
        implicitHeight: control.barHeight
        clip: true

        Rectangle {
            id: fill
            width: control.visualPosition * parent.width
            height: parent.height
            radius: control.boxRadius
            color: control.fillColor
            clip: true
        }

        Rectangle {
            id: tip
            readonly property real filledWidth: control.visualPosition * control.width
            readonly property real unfilledWidth: (1 - control.visualPosition) * control.width

            anchors.right: fill.right
            width: control.visualPosition * 64 > control.boxRadius ? control.visualPosition * 64 : 0
            height: parent.height
            radius: filledWidth <= control.boxRadius || unfilledWidth <= control.boxRadius ? control.boxRadius : 0
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: control.fillColor }
                GradientStop { id: glossStop; position: 0.0; color: control.fillColor }
                GradientStop { position: 1.0; color: Qt.lighter(control.fillColor, 1.6) }
            }
        }
    }

    NumberAnimation {
        id: gloss
        target: glossStop
        property: "position"
        from: 0.0
        // A tip of no width has no gloss to move.
        to: tip.width > 0 ? (tip.width - 1) / tip.width : 0.0
        duration: 1000
    }
}
