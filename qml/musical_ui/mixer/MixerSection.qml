import QtQuick
import QtQuick.Layouts
import com.veskworks.vesk_ui

// A titled frame of the mixer. The title bar shows only with a title; content placed before the
// title goes into `preTitle`, everything else below the bar.
Rectangle {
    id: section

    property string title: "Instrumentals"
    property string tooltip: ""
    default property alias content: contentArea.data
    property alias preTitle: preTitleRow.data

    implicitHeight: column.implicitHeight
    clip: true
    radius: 3
    color: theme.default_bg_color_popup

    VeskTheme { id: theme }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        Rectangle {
            id: titleBar
            visible: section.title !== ""
            Layout.fillWidth: true
            Layout.preferredHeight: 1.75 * titleText.implicitHeight
            radius: 3
            color: Qt.lighter(theme.default_bg_color_popup, 1.15)

            // Squares off the lower corners, so only the top ones are round.
            Rectangle {
                width: parent.width
                height: parent.radius
                anchors.bottom: parent.bottom
                color: parent.color
            }

            Row {
                id: preTitleRow
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
            }

            Text {
                id: titleText
                anchors.left: preTitleRow.right
                anchors.leftMargin: preTitleRow.width > 0 ? 10 : 5
                anchors.verticalCenter: parent.verticalCenter
                text: section.title
                font: theme.heavy_label
                color: "white"

                MouseArea {
                    id: titleHover
                    anchors.fill: parent
                    hoverEnabled: true
                }

                VeskLazyToolTip {
                    visible: titleHover.containsMouse && section.tooltip !== ""
                    delay: 500
                    text: section.tooltip
                }
            }
        }

        Item {
            id: contentArea
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
        }
    }
}
