import QtQuick

// One line of the timeline's bars lane: a bar line, a dimmer beat line, or the song's end
// (a double line). Beat lines fade in and out as the zoom crosses 1.0.
Item {
    id: root

    // Held by the label itself: a line moved along the lane takes a new label each time.
    property alias barLabel: label.text
    property int basePos: 0
    property double viewScale: 1.0
    property bool isBar: true
    // "#282828" lightened 2, 1.3 and 1.6 times.
    property color barColor: isBar ? "#505050" : "#343434"
    property color labelColor: isBar ? "white" : "#404040"
    property double labelRight: label.x + label.implicitWidth
    property alias lineWidth: line.width
    property bool isEndBar: false
    property bool showLabel: true

    x: basePos * viewScale
    height: parent ? parent.height : 0
    width: label.implicitWidth + label.x + 1

    function fadeInMethod() {
        fadeOut.stop()
        root.visible = true
        line.visible = true
        fadeIn.start()
    }

    function resetFade() {
        fadeIn.stop()
        fadeOut.stop()
        line.opacity = 1
        line.visible = true
    }

    function fadeOutMethod() {
        if (line.opacity === 0)
            return
        fadeIn.stop()
        fadeOut.start()
    }

    Rectangle {
        id: line
        width: 1
        height: parent.height
        color: root.barColor

        Text {
            id: label
            x: 3
            y: 10
            font.pixelSize: 10
            color: root.labelColor
            visible: root.showLabel
        }
    }

    Rectangle {
        x: 3
        width: 3
        height: parent.height
        color: root.barColor
        visible: root.isEndBar
    }

    NumberAnimation {
        id: fadeIn
        target: line
        property: "opacity"
        to: 1
        duration: 500
    }

    SequentialAnimation {
        id: fadeOut

        NumberAnimation {
            target: line
            property: "opacity"
            to: 0
            duration: 500
        }
        ScriptAction {
            script: {
                line.visible = false
                root.visible = false
            }
        }
    }
}
