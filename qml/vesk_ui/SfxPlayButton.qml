import QtQuick

// Drawn play triangle or stop square; its user places a mouse area over it.
Item {
    id: root

    property bool playing: false
    property bool buttonManagesState: true

    visible: true

    function handleClick(isPlaying) {
        if (buttonManagesState)
            playing = isPlaying
    }

    onPlayingChanged: {
        if (symbol.available) {
            const context = symbol.getContext("2d")
            context.fillStyle = "transparent"
            context.clearRect(0, 0, symbol.width, symbol.height)
        }
        symbol.requestPaint()
    }

    Canvas {
        id: symbol
        anchors.fill: parent
        contextType: "2d"

        onPaint: {
            const context = getContext("2d")
            const w = width
            const h = height
            context.clearRect(0, 0, w, h)
            context.beginPath()
            if (root.playing) {
                context.fillStyle = "red"
                context.rect(w / 4, h / 4, w / 2, h / 2)
            } else {
                context.fillStyle = "green"
                context.moveTo(w / 4, h / 4)
                context.lineTo(w / 4, 3 * h / 4)
                context.lineTo(3 * w / 4, h / 2)
                context.closePath()
            }
            context.fill()
        }
    }
}
