import QtQuick

// An OSC cue's symbol, centred on its position. It takes the mouse only while editable; with OSC
// switched off it is drawn faint and does not open on a double click.
Item {
    id: root

    property double viewScale: 1
    property int basePosition: 0
    property bool editable: false
    property bool selected: false
    property alias glyphPath: glyph.source
    property bool enableOsc: true

    signal clicked()
    signal doubleClicked()
    signal dragged(int start, int end)

    readonly property double halfWidth: width / 2

    width: 20
    height: 20
    x: viewScale * basePosition - halfWidth
    z: 5000

    Image {
        id: glyph
        anchors.fill: parent
        source: "qrc:/images/sfx.svg"
        fillMode: Image.PreserveAspectFit
        smooth: true
        opacity: root.enableOsc ? 1 : 0.3
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.editable
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        drag.target: root
        drag.axis: Drag.XAxis

        onClicked: root.clicked()
        onDoubleClicked: if (root.enableOsc) root.doubleClicked()
        // Reported at the symbol's centre, where the cue sits.
        drag.onActiveChanged: {
            if (drag.active)
                return
            const centre = root.x + root.halfWidth
            root.dragged(centre / root.viewScale, (centre + root.width) / root.viewScale)
        }
    }

    SelectionFrame {
        visible: root.selected
    }
}
