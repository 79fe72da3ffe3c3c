import QtQuick

// A coloured edit region of the timeline with a resize handle at each edge. Its controller sets
// the position and the view scale through basePositionSet and viewScaleSet; a drag of the body or
// of a handle moves the region on screen and reports its new start and end in timeline units.
Rectangle {
    id: root

    property double viewScale: 1.0
    property color baseColor: "#6e3493"
    property double basePosition: 0
    property double baseWidth: 150
    property bool editable: false
    property bool selected: false
    // The region's x when a handle drag began.
    property double xPos: 0

    signal clicked()
    signal doubleClicked()
    signal dragged(int start, int end, bool adjustLeft, bool adjustRight)
    signal basePositionSet(int pos)
    signal viewScaleSet(double scale)

    readonly property color borderColor: Qt.lighter(baseColor, 1.1)
    readonly property bool handleDragged: rightHandleArea.drag.active || leftHandleArea.resizing

    x: basePosition * viewScale
    width: baseWidth * viewScale
    height: parent ? parent.height : 50
    opacity: 0.7
    color: baseColor
    border.width: 1
    border.color: borderColor
    radius: 3

    function keepHandleAtRightEdge() {
        rightHandle.x = width - rightHandle.width
        xPos = x
    }

    onBasePositionSet: pos => {
        basePosition = pos
        keepHandleAtRightEdge()
    }
    onViewScaleSet: scale => {
        viewScale = scale
        keepHandleAtRightEdge()
    }
    onWidthChanged: if (!handleDragged) keepHandleAtRightEdge()
    Component.onCompleted: keepHandleAtRightEdge()

    MouseArea {
        id: bodyArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        drag.target: root.editable ? root : null
        drag.axis: Drag.XAxis

        onEntered: root.color = Qt.lighter(root.baseColor, 1.3)
        onExited: root.color = Qt.binding(() => root.baseColor)
        onClicked: root.clicked()
        onDoubleClicked: root.doubleClicked()
        drag.onActiveChanged: {
            if (!drag.active)
                root.dragged(root.x / root.viewScale, (root.x + root.width) / root.viewScale, false, false)
        }
    }

    Rectangle {
        id: rightHandle
        width: 3
        height: parent.height
        color: root.borderColor
        opacity: root.opacity

        onXChanged: {
            if (!rightHandleArea.drag.active)
                return
            root.baseWidth = (x + width) / root.viewScale
            root.x = root.xPos
        }

        MouseArea {
            id: rightHandleArea
            anchors.fill: parent
            cursorShape: root.editable ? Qt.SizeHorCursor : Qt.ArrowCursor
            preventStealing: true
            drag.target: root.editable ? rightHandle : null
            drag.axis: Drag.XAxis
            drag.minimumX: leftHandle.x + leftHandle.width
            // The region stays where the drag began while its right edge moves; a move of the
            // region needs nothing here, so none is followed.
            onPressed: root.xPos = root.x
            drag.onActiveChanged: {
                if (!drag.active)
                    root.dragged(root.x / root.viewScale, (root.x + root.width) / root.viewScale, false, true)
            }
        }
    }

    Rectangle {
        id: leftHandle
        width: 3
        height: parent.height
        color: root.borderColor
        opacity: root.opacity

        // The left edge follows the mouse while the right edge stays put: the region moves and
        // narrows, and stops one handle's width before the right handle.
        MouseArea {
            id: leftHandleArea

            property bool resizing: false
            property double pressSceneX: 0
            property double startX: 0
            property double startWidth: 0

            anchors.fill: parent
            cursorShape: root.editable ? Qt.SizeHorCursor : Qt.ArrowCursor
            preventStealing: true
            enabled: root.editable

            onPressed: mouse => {
                pressSceneX = mapToItem(null, mouse.x, 0).x
                startX = root.x
                startWidth = root.width
            }
            onPositionChanged: mouse => {
                const shift = Math.min(mapToItem(null, mouse.x, 0).x - pressSceneX,
                                       startWidth - leftHandle.width - rightHandle.width)
                if (!resizing && Math.abs(shift) < Qt.styleHints.startDragDistance)
                    return
                resizing = true
                root.xPos = startX + shift
                root.x = root.xPos
                root.baseWidth = (startWidth - shift) / root.viewScale
                rightHandle.x = root.width - rightHandle.width
            }
            onReleased: {
                if (!resizing)
                    return
                resizing = false
                const end = (root.x + root.width) / root.viewScale
                root.dragged(Math.min(root.x / root.viewScale, end - rightHandle.width), end, true, false)
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: "white"
        border.width: 1
        radius: root.radius
        opacity: 0.7
        visible: root.selected
    }
}
