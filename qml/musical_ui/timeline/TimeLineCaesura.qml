import QtQuick

// A caesura's symbol on the timeline.
Item {
    id: root

    property double viewScale: 1.0
    property int basePosition: 0
    property bool editable: false
    property bool selected: false

    signal clicked()
    signal doubleClicked()
    signal dragged(int start, int end)

    width: 11
    height: 16
    x: viewScale * basePosition

    Image {
        x: 1
        y: 3
        width: 10
        height: 10
        source: "qrc:/images/caesura.svg"
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        drag.target: root.editable ? root : null
        drag.axis: Drag.XAxis

        onClicked: root.clicked()
        onDoubleClicked: root.doubleClicked()
        drag.onActiveChanged: {
            if (drag.active)
                return
            console.log("caesura control.x =", root.x)
            root.dragged(root.x / root.viewScale, (root.x + root.width) / root.viewScale)
        }
    }

    SelectionFrame {
        visible: root.selected
    }
}
