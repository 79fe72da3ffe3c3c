import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

// Segmented level meter on an exp(dB / 25) scale with a dB readout.
Item {
    id: root

    property real value: 0.0
    property int segments: 8
    property color startColor: "green"
    property color endColor: "lightgreen"
    property color darkSegmentColor: "#444"
    property int segmentHeight: 8
    property int spacing: Math.max(Math.ceil(segmentHeight * 0.10), Math.ceil(bar.width / segments * 0.05))
    property int radius: Math.ceil(segmentHeight * 0.10)
    property bool enableInnerGlow: true

    function interpolateColor(start, end, progress) {
        return Qt.rgba(start.r + (end.r - start.r) * progress,
                       start.g + (end.g - start.g) * progress,
                       start.b + (end.b - start.b) * progress,
                       start.a + (end.a - start.a) * progress)
    }

    implicitWidth: layout.implicitWidth + 4
    implicitHeight: layout.implicitHeight + 4

    QtObject {
        id: level
        readonly property real decibels: 20 * Math.log10(root.value)
        // Silence and nonsense levels light nothing.
        readonly property real fill: root.value > 0 ? Math.exp(decibels / 25) : 0
        readonly property string readout: root.value > 0 ? Math.round(decibels) + " dB" : "-\u221E dB"
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 2

        Item {
            id: bar
            Layout.fillWidth: true
            Layout.preferredHeight: root.segmentHeight

            Row {
                spacing: root.spacing

                Repeater {
                    model: root.segments

                    Rectangle {
                        id: segment
                        readonly property real position: index / root.segments
                        readonly property bool lit: level.fill > position

                        width: (bar.width - root.spacing * root.segments) / root.segments
                        height: bar.height
                        radius: root.radius
                        color: root.darkSegmentColor

                        Rectangle {
                            id: litPart
                            width: segment.position + 1 / root.segments < level.fill
                                   ? segment.width
                                   : Math.min(segment.width, Math.max(0, (level.fill - segment.position)
                                                                      * (bar.width - root.spacing * (root.segments - 1))))
                            height: segment.height
                            radius: segment.radius
                            color: segment.lit ? root.interpolateColor(root.startColor, root.endColor, segment.position)
                                               : "#444"
                        }

                        InnerShadow {
                            anchors.fill: litPart
                            source: litPart
                            visible: root.enableInnerGlow && litPart.width > 0
                            cached: true
                            horizontalOffset: 0
                            verticalOffset: 0
                            radius: 22
                            samples: 32
                            color: "yellow"
                            smooth: true
                        }
                    }
                }
            }
        }

        Text {
            Layout.preferredWidth: 35
            horizontalAlignment: Text.AlignRight
            font.pixelSize: 10
            color: "silver"
            text: level.readout
        }
    }
}
