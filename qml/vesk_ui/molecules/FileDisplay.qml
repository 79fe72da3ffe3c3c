import QtQuick
import QtQuick.Controls
import com.veskworks.vesk_ui

// Caption above a framed, scrolling, read-only list of strings.
Item {
    id: root

    property alias text: caption.text
    property alias model: list.model
    property alias value: list.model
    readonly property alias theme: theme
    property int spacing: 5
    property int fontSize: 16

    implicitHeight: caption.implicitHeight + list.implicitHeight
    implicitWidth: caption.implicitWidth + list.implicitWidth

    VeskTheme { id: theme }

    Label {
        id: caption
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: implicitHeight
        font.pixelSize: root.fontSize
        color: theme.default_text_color
    }

    Rectangle {
        anchors.top: caption.bottom
        anchors.topMargin: root.spacing
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: theme.light_background_color
        border.width: 2
        border.color: theme.light_border_color
        radius: 2

        ListView {
            id: list
            anchors.fill: parent
            anchors.margins: 2
            clip: true

            ScrollBar.vertical: CustomScrollBar {
                policy: ScrollBar.AsNeeded
                visible: size < 1.0
            }

            delegate: Text {
                text: modelData
                padding: 5
                font.pixelSize: 14
                color: theme.default_text_color
            }
        }
    }
}
