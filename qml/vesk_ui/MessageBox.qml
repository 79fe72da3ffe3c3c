import QtQuick
import QtQuick.Layouts

// Bare text panel for a host window.
Item {
    property alias text: message.text

    signal close()

    width: 500
    height: 500

    ColumnLayout {
        anchors.fill: parent

        Text {
            id: message
            Layout.alignment: Qt.AlignTop
        }
    }
}
