import QtQuick

// Pie that fills clockwise over a given time, then hides.
Rectangle {
    id: root

    property real progress: 0
    property real angle: 0
    property real totalTime: 10.0
    property real startTime: 0
    readonly property alias timer: ticker
    property color pieColor: "#219ebc"

    function start(timeInSec) {
        if (timeInSec > 0) {
            totalTime = timeInSec
            ticker.start()
            visible = true
        }
    }

    function stop() {
        ticker.stop()
        visible = false
    }

    implicitWidth: 32
    implicitHeight: 32
    color: "transparent"
    visible: false

    Timer {
        id: ticker
        interval: 50
        repeat: true
        running: false
        onRunningChanged: {
            if (running)
                root.startTime = Date.now()
        }
        onTriggered: {
            root.progress = (Date.now() - root.startTime) / 1000 / root.totalTime
            if (root.progress >= 1) {
                root.progress = 1
                root.stop()
            }
            root.angle = root.progress * 360
            pie.requestPaint()
        }
    }

    Canvas {
        id: pie
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.clearRect(0, 0, width, height)
            ctx.fillStyle = root.pieColor
            ctx.beginPath()
            ctx.moveTo(width / 2, height / 2)
            ctx.arc(width / 2, height / 2, width / 2, -Math.PI / 2, -Math.PI / 2 + root.angle * Math.PI / 180, false)
            ctx.closePath()
            ctx.fill()
        }
    }
}
