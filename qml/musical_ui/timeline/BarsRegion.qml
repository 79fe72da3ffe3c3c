import QtQuick

// The timeline's bars lane: the parent of the bar and beat lines, with the shaded stretches before
// the song's start, from the end of its audio to the song's end, and of audio running past the end.
// Positions and widths are timeline units.
Item {
    id: root

    property double viewScale: 1.0
    property int audioFadeRegionWidth: 0
    property int audioFadeRegionPos: 0
    property int audioOutRegionWidth: 0
    property int audioOutRegionPos: 0
    property int audioInRegionWidth: 0
    property int audioInRegionPos: 0
    property bool shiftRegion: true
    property int doubleBarIndicatorWidth: 4
    property color audioRegionColor: "#2b2b2b"
    property color audioRegionColorFaded: Qt.rgba(audioRegionColor.r, audioRegionColor.g, audioRegionColor.b, 0.15)
    property alias audioFadeBoxControl: fadeBox

    // Below every line.
    readonly property int shadingZ: -1000000

    Rectangle {
        x: root.audioInRegionPos * root.viewScale
        width: root.audioInRegionWidth * root.viewScale
        height: parent.height
        z: root.shadingZ
        color: root.audioRegionColor
        visible: width > 0
    }

    Rectangle {
        x: root.audioOutRegionPos * root.viewScale
        width: root.audioOutRegionWidth * root.viewScale
        height: parent.height
        z: root.shadingZ
        color: root.audioRegionColor
        visible: width > 0
    }

    Rectangle {
        id: fadeBox
        readonly property int shift: root.shiftRegion ? root.doubleBarIndicatorWidth : 0
        x: root.audioFadeRegionPos * root.viewScale + shift
        width: root.audioFadeRegionWidth * root.viewScale - shift
        height: parent.height
        visible: width > 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: root.audioRegionColor }
            GradientStop { position: 1.0; color: root.audioRegionColorFaded }
        }
    }
}
