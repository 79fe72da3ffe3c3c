import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Right-aligned Cancel / OK pair; Escape and Return act on it from either button.
Item {
    id: root

    signal okayClicked()
    signal cancelClicked()

    property alias cancelButton: cancelButton
    property alias okButton: okButton

    implicitWidth: buttonRow.implicitWidth
    implicitHeight: cancelButton.implicitHeight

    Keys.onEscapePressed: root.cancelClicked()
    Keys.onReturnPressed: root.okayClicked()

    RowLayout {
        id: buttonRow
        anchors.fill: parent
        spacing: 20

        Rectangle {
            color: "transparent"
            Layout.fillWidth: true
        }

        FlatButton {
            id: cancelButton
            text: qsTr("Cancel")
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: 80
            onClicked: root.cancelClicked()

            FocusHighlight {
                anchors.fill: parent
                visible: cancelButton.activeFocus
            }
        }

        FlatButton {
            id: okButton
            text: qsTr("OK")
            isDefault: true
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: cancelButton.width
            onClicked: root.okayClicked()

            FocusHighlight {
                anchors.fill: parent
                visible: okButton.activeFocus
            }
        }
    }
}
