import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// About box: a modal popup with the logo, the version lines and two buttons.
Item {
    id: root

    property var rootWindow: parent
    property string version: "See Installation File for Version Info"
    property string versionIdentifier: ""
    property alias logoSource: logo.source
    property bool showAcknowledgments: true
    property var textColor: "#C3C3C3"
    property var innerBorderColor: Qt.lighter(theme.default_bg_color, 1.25)
    property var outerBorderColor: Qt.lighter(theme.default_bg_color, 1.5)

    signal acknowledgementsClicked()

    function open() {
        box.open()
    }

    anchors.fill: parent

    VeskTheme { id: theme }

    Popup {
        id: box

        readonly property var centreIn: root.rootWindow ? root.rootWindow : root

        modal: true
        focus: true
        width: 525
        height: mainColumn.implicitHeight + 60
        padding: 30
        margins: 30
        x: (centreIn.width - 525) * 0.5
        y: (centreIn.height - height) * 0.5
        onOpened: forceActiveFocus()

        Overlay.modal: Rectangle {
            color: "#88000000"
        }

        background: Rectangle {
            radius: 25
            color: theme.default_bg_color
            border.width: 1
            border.color: root.outerBorderColor

            Rectangle {
                anchors.fill: parent
                anchors.margins: 1
                radius: 25
                color: "transparent"
                border.width: 1
                border.color: root.innerBorderColor
            }
        }

        ColumnLayout {
            id: mainColumn
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 15

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 125
                color: "transparent"

                Image {
                    id: logo
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
            }

            ColumnLayout {
                spacing: 2

                Text {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                    text: qsTr("Version " + root.version)
                    color: root.textColor
                    font.pixelSize: 16
                }

                Text {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                    text: qsTr(root.versionIdentifier)
                    color: root.textColor
                    font.pixelSize: 16
                    font.italic: true
                }
            }

            RowLayout {
                id: buttonRow
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                Layout.bottomMargin: buttonRow.implicitHeight / 4
                spacing: 15

                FlatButton {
                    text: "Acknowledgments"
                    visible: root.showAcknowledgments
                    onClicked: root.acknowledgementsClicked()
                }

                FlatButton {
                    text: "Close"
                    onClicked: box.close()
                }
            }
        }
    }
}
