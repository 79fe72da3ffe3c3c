import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// "Event ID:" line; a click copies the identifier to the clipboard. Reads `theme` from
// the document that places it.
Item {
    id: control

    property string value: ""
    property alias text: caption.text

    implicitHeight: row.implicitHeight
    implicitWidth: row.implicitWidth

    function copyToClipboard() {
        idText.selectAll()
        idText.copy()
        copiedNotice.visible = true
        // A running timer keeps its start time: the notice hides 1 s after the first click.
        noticeTimer.running = true
    }

    RowLayout {
        id: row
        anchors.fill: parent

        Text {
            id: caption
            text: "Event ID:"
            font: theme.small_font
            color: theme.dim_text_color
        }

        TextEdit {
            id: idText
            Layout.fillWidth: true
            readOnly: true
            text: control.value === "" ? "(none)" : control.value
            font: theme.small_font
            color: theme.dim_text_color
            wrapMode: TextEdit.WordWrap
            selectByMouse: true
            selectionColor: "transparent"

            VeskLazyToolTip {
                text: "Click to Copy to Clipboard"
                visible: idMouseArea.containsMouse
                delay: 1000
                timeout: 5000
            }

            MouseArea {
                id: idMouseArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: control.copyToClipboard()
            }
        }

        Text {
            id: copiedNotice
            text: "Copied!"
            font: theme.small_font
            color: theme.dim_text_color
            visible: false

            Timer {
                id: noticeTimer
                interval: 1000
                repeat: false
                onTriggered: copiedNotice.visible = false
            }
        }
    }
}
