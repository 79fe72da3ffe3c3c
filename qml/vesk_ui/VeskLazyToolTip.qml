import QtQuick

// A tool tip over its parent, made only while it is wanted: a window holds dozens of them and
// each popup brings its own transitions. Set visible as on a ToolTip; the popup follows after
// its delay and is dropped once it has closed.
Item {
    id: root

    property string text: ""
    property int delay: 0
    property int timeout: -1

    anchors.fill: parent
    visible: false

    Loader {
        id: loader

        // Keeps the popup through its closing transition.
        property bool showing: false

        active: root.visible || showing

        // Loader makes items only, so the popup sits in a bare one.
        sourceComponent: Item {
            VeskToolTip {
                objectName: "toolTipPopup"
                parent: root
                text: root.text
                delay: root.delay
                timeout: root.timeout
                visible: root.visible
                onAboutToShow: loader.showing = true
                onClosed: loader.showing = false
            }
        }
    }
}
