import QtQuick
import QtQuick.Controls
import com.veskworks.vesk_ui

// The current song's timeline: lanes of bars and beats, keys, tempos, meters, markers, edits and
// effects under the playhead, zoomable and scrollable. Positions are timeline units (25 ticks; one
// pixel at view scale 1.0). The controller fills the lanes; a left-button drag selects a range, a
// plain click reports its position, a right-button drag pans, Ctrl with the wheel zooms.
Rectangle {
    id: root

    property int rowSize: 16
    property int rowSpacing: 10
    property double scaleDeltaHighRes: 1.0
    property double scaleDelta: 0.05
    property double minScale: 0.15
    property double maxScale: 4.0
    property double viewScale: 1.0
    property double scrollDelta: 1.0
    property bool enableZoomAnimation: false
    property var keyMarkersBar
    property var tempoMarkersBar
    property var meterMarkersBar
    property var markersBar
    property var editsBar
    property var effectBar
    property int selectionStart: 0
    property int selectionEnd: 0
    property bool selecting: true
    property bool selectingStart: true
    property bool selectionActive: false
    property var playheadItem: playhead
    property var barsRegion: barsItem
    property int baseWidth: 0
    // Follows scrolling only, so a zoom can put the same unit back at the left edge.
    property int viewStart: 0
    property int viewEnd: (flick.contentX - paddingBeforeTimelineStart + flick.width) / viewScale
    property int paddingBeforeTimelineStart: 30

    signal setViewStart(int val)
    signal timelineScaleChanged(double val, bool initializing)
    signal timelineClicked(int pos)

    function calculateScaledPosition(position) {
        return position / viewScale * 25
    }

    function zoomin(delta, animate) {
        enableZoomAnimation = animate
        viewScale = viewScale + delta < maxScale ? viewScale + delta : maxScale
        enableZoomAnimation = false
    }

    function zoomout(delta, animate) {
        enableZoomAnimation = animate
        viewScale = viewScale - delta > minScale ? viewScale - delta : minScale
        enableZoomAnimation = false
    }

    function scrollBy(pixels) {
        const maxX = Math.max(flick.contentWidth - flick.width, 0)
        flick.contentX = Math.min(Math.max(flick.contentX + pixels, 0), maxX)
    }

    color: theme.default_bg_color

    onSetViewStart: (val) => {
        viewStart = val
        flick.contentX = val * viewScale
    }
    onViewScaleChanged: timelineScaleChanged(viewScale, false)

    Behavior on viewScale {
        enabled: root.enableZoomAnimation
        NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
    }

    Component.onCompleted: {
        keyMarkersBar = keyLane
        tempoMarkersBar = tempoLane
        meterMarkersBar = meterLane
        markersBar = markersLane
        editsBar = editsLane
        effectBar = effectsLane
    }

    VeskTheme { id: theme }

    Rectangle {
        id: laneNames

        width: 90
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: root.color
        z: 2

        Column {
            anchors.fill: parent
            anchors.margins: 8
            spacing: root.rowSpacing

            Repeater {
                model: ["Bars:Beats", "Key", "Tempo", "Meter", "Markers", "Events", "Effects"]

                Text {
                    width: parent.width
                    height: root.rowSize
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    color: theme.light_text_color
                    font: theme.small_font
                    text: modelData
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            spacing: 4

            FlatButton {
                objectName: "zoomOutButton"
                width: 32
                height: 24
                text: "-"
                toolTip.text: "Zoom out timeline"
                onClicked: root.zoomout(0.6, true)
            }

            FlatButton {
                objectName: "zoomInButton"
                width: 32
                height: 24
                text: "+"
                toolTip.text: "Zoom in timeline"
                onClicked: root.zoomin(0.6, true)
            }
        }
    }

    // The lane names' shadow, drawn from an image of what a DropShadow of radius 18, 34 samples,
    // colour #A0000000 and horizontal offset 4 draws around an opaque rectangle.
    BorderImage {
        x: laneNames.x - 13
        y: laneNames.y - 16
        z: 1
        width: laneNames.width + 34
        height: laneNames.height + 32
        source: "qrc:/images/timeline_lane_names_shadow.png"
        border { left: 30; top: 34; right: 30; bottom: 34 }
    }

    Flickable {
        id: flick

        anchors.left: laneNames.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: scrollBar.top
        clip: true
        interactive: false
        contentWidth: root.paddingBeforeTimelineStart + root.baseWidth * root.viewScale
        contentHeight: height

        // A move below a pixel only places the view on a whole pixel: the start unit stays.
        onContentXChanged: {
            if (Math.abs(contentX - root.viewStart * root.viewScale) >= 1)
                root.viewStart = Math.round(contentX / root.viewScale)
        }

        Rectangle {
            width: root.paddingBeforeTimelineStart
            height: flick.height
            color: "#2b2b2b"
        }

        Item {
            id: content

            x: root.paddingBeforeTimelineStart
            width: root.baseWidth * root.viewScale
            height: flick.height

            MouseArea {
                id: contentMouse

                property real panStartContentX: 0
                property real panStartX: 0
                property bool dragged: false

                function unitAt(mouse) {
                    return Math.floor((mouse.x - root.paddingBeforeTimelineStart) / root.viewScale)
                }

                anchors.fill: parent
                anchors.leftMargin: -root.paddingBeforeTimelineStart
                acceptedButtons: Qt.LeftButton | Qt.RightButton

                onPressed: (mouse) => {
                    if (mouse.button === Qt.RightButton) {
                        panStartContentX = flick.contentX
                        panStartX = mapToItem(root, mouse.x, mouse.y).x
                        return
                    }
                    const x = unitAt(mouse)
                    root.selectionActive = !(root.selectionActive && x >= root.selectionStart
                                             && x <= root.selectionEnd)
                    root.selecting = true
                    root.selectingStart = false
                    root.selectionStart = x
                    root.selectionEnd = x
                    dragged = false
                }

                onPositionChanged: (mouse) => {
                    if (pressedButtons & Qt.RightButton) {
                        const maxX = Math.max(flick.contentWidth - flick.width, 0)
                        const shift = mapToItem(root, mouse.x, mouse.y).x - panStartX
                        flick.contentX = Math.min(Math.max(panStartContentX - shift, 0), maxX)
                        return
                    }
                    if (!root.selecting)
                        return
                    const x = unitAt(mouse)
                    if (!root.selectingStart && x < root.selectionStart) {
                        root.selectingStart = true
                        root.selectionEnd = root.selectionStart
                        root.selectionStart = x
                    } else if (root.selectingStart && x > root.selectionEnd) {
                        root.selectingStart = false
                        root.selectionStart = root.selectionEnd
                        root.selectionEnd = x
                    } else if (root.selectingStart) {
                        root.selectionStart = x
                    } else {
                        root.selectionEnd = x
                    }
                    if (root.selectionStart !== root.selectionEnd)
                        dragged = true
                }

                onReleased: (mouse) => {
                    if (mouse.button === Qt.RightButton)
                        return
                    root.selecting = false
                    root.selectingStart = true
                    if (!dragged) {
                        root.selectionActive = false
                        root.timelineClicked(unitAt(mouse))
                    }
                }

                onWheel: (wheel) => {
                    if (wheel.modifiers & Qt.ControlModifier) {
                        const step = wheel.pixelDelta.x !== 0 || wheel.pixelDelta.y !== 0
                                   ? root.scaleDeltaHighRes / 12
                                   : wheel.angleDelta.y * root.scaleDelta
                        if (wheel.angleDelta.y > 0)
                            root.zoomin(Math.abs(step), false)
                        else
                            root.zoomout(Math.abs(step), false)
                        return
                    }
                    if (root.scrollDelta === 0 || wheel.angleDelta.y * root.scrollDelta === 0)
                        return
                    const dx = wheel.angleDelta.x
                    const dy = wheel.angleDelta.y
                    const larger = Math.abs(dx) >= Math.abs(dy) ? dx : dy
                    root.scrollBy(larger < 0 ? -25 : 25)
                }
            }

            BarsRegion {
                id: barsItem
                objectName: "barsRegion"
                anchors.fill: parent
                viewScale: root.viewScale
            }

            Column {
                y: 8
                width: parent.width
                spacing: root.rowSpacing

                Item { id: barsLane; width: parent.width; height: root.rowSize }
                Item { id: keyLane; objectName: "keyLane"; width: parent.width; height: root.rowSize }
                Item { id: tempoLane; objectName: "tempoLane"; width: parent.width; height: root.rowSize }
                Item { id: meterLane; objectName: "meterLane"; width: parent.width; height: root.rowSize }
                Item { id: markersLane; objectName: "markersLane"; width: parent.width; height: root.rowSize }
                Item { id: editsLane; objectName: "editsLane"; width: parent.width; height: root.rowSize }
                Item { id: effectsLane; objectName: "effectsLane"; width: parent.width; height: root.rowSize }
            }

            Rectangle {
                x: root.selectionStart * root.viewScale
                width: Math.max((root.selectionEnd - root.selectionStart) * root.viewScale, 1)
                height: parent.height
                color: "silver"
                opacity: 0.10
                z: 150000
                visible: root.selectionActive
            }

            // Marks the whole view for repainting, as one area, when the view scrolls or zooms. The
            // software renderer would otherwise join the old and new places of hundreds of items
            // into a region of thousands of pieces. Its only paint, a faint border, lies outside
            // the clip.
            Rectangle {
                x: -root.paddingBeforeTimelineStart - 1
                y: -1
                width: Math.max(flick.contentWidth, flick.width) + 2
                height: parent.height + 2
                z: 150002
                color: "transparent"
                border.width: 1
                border.color: "#01000000"
            }

            Playhead {
                id: playhead
                objectName: "playhead"
                viewScale: root.viewScale
                z: 150001
            }
        }
    }

    CustomScrollBar {
        id: scrollBar

        anchors.left: flick.left
        anchors.right: flick.right
        anchors.bottom: parent.bottom
        height: 20
        orientation: Qt.Horizontal
        size: flick.contentWidth > 0 ? flick.width / flick.contentWidth : 1
        position: flick.contentWidth > 0 ? flick.contentX / flick.contentWidth : 0
        onPositionChanged: if (pressed) flick.contentX = position * flick.contentWidth
    }

    Rectangle {
        id: rightEdge

        width: 1
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: root.color
    }

    // The right edge's shadow, drawn from an image of the same DropShadow at horizontal offset -4
    // around the one-pixel edge.
    BorderImage {
        x: rightEdge.x - 20
        y: rightEdge.y - 10
        width: 33
        height: rightEdge.height + 20
        source: "qrc:/images/timeline_edge_shadow.png"
        border { left: 16; top: 27; right: 16; bottom: 27 }
    }
}
