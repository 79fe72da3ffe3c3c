import QtQuick
import com.veskworks.vesk_ui

// A labelled marker of the timeline: a song marker, or a key, tempo or meter change. Where labels
// would collide the timeline hides the label and the marker shows as a small diamond with the
// label in a tool tip.
Item {
    id: root

    property double viewScale: 1.0
    property int basePosition: 0
    property string labelText: "Label"
    property bool visibleLabel: true
    property int diamondSize: 8
    property int diamondHeight: 4
    property color textColorDefault: "white"
    property color textColorHover: "white"
    property color textColorSelected: "#26A5DE"
    property color backgroundColorDefault: "#404040"
    property color backgroundColorHover: "white"
    property bool editable: false
    property bool selected: false
    property bool doHighlight: true

    signal clicked()
    signal doubleClicked()
    signal dragged(int start, int end)

    readonly property bool highlighted: doHighlight && editable

    function reportDrag() {
        if (root.editable)
            root.dragged(root.x / root.viewScale, (root.x + root.width) / root.viewScale)
    }

    width: label.implicitWidth + 5
    height: visibleLabel ? 20 : diamondHeight
    x: viewScale * basePosition
    z: 16000

    Rectangle {
        id: labelFrame
        width: root.width
        height: 20
        color: "transparent"
        border.width: 1
        border.color: labelArea.containsMouse && root.editable && !root.selected ? "gray" : "white"
        visible: root.visibleLabel && (root.selected || (labelArea.containsMouse && root.editable))
    }

    Text {
        id: label
        text: root.labelText + " "
        font.pixelSize: 10
        anchors.verticalCenter: labelFrame.verticalCenter
        anchors.verticalCenterOffset: -2
        color: labelArea.containsMouse && root.highlighted ? root.textColorHover : root.textColorDefault
        visible: root.visibleLabel

        MouseArea {
            id: labelArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: root.editable ? Qt.PointingHandCursor : Qt.ArrowCursor
            drag.target: root.editable ? root : null
            drag.axis: Drag.XAxis

            onClicked: if (root.editable) root.clicked()
            onDoubleClicked: root.doubleClicked()
            drag.onActiveChanged: if (!drag.active) root.reportDrag()
        }
    }

    Rectangle {
        id: diamond
        x: -root.diamondSize / 2
        y: labelFrame.height / 2 + root.diamondHeight / 2
        width: root.diamondSize
        height: root.diamondSize
        rotation: 45
        border.color: "#515151"
        color: diamondArea.containsMouse && root.highlighted ? root.backgroundColorHover
                                                             : root.backgroundColorDefault
        visible: !root.visibleLabel

        MouseArea {
            id: diamondArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: root.editable ? Qt.PointingHandCursor : Qt.ArrowCursor
            drag.target: root
            drag.axis: Drag.XAxis

            onClicked: if (root.editable) root.clicked()
            drag.onActiveChanged: if (!drag.active) root.reportDrag()
        }

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.color: "white"
            border.width: 1
            radius: 1
            visible: root.selected
        }
    }

    // Made only while shown: a timeline holds a great many markers.
    Loader {
        active: diamondArea.containsMouse && diamond.visible

        sourceComponent: Item {
            VeskToolTip {
                text: root.labelText
                visible: true
                y: -1.1 * height
            }
        }
    }
}
