import QtQuick
import com.veskworks.vesk_ui

// The main window's timeline panel: one timeline at the panel's width.
Item {
    property alias timelineControl: timeline

    implicitHeight: timeline.height

    TimeLine {
        id: timeline
        objectName: "timeline"

        width: parent.width
        height: 220
        clip: true

        BasicBevel {}
    }
}
