import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// The change-log versions of the show folder and of the web service side by side. At most one of
// the two lists has a selection; "Load Selected" reports it as a local or a server row.
Window {
    id: root

    property alias localModel: localList.model
    property alias serverModel: serverList.model
    // Why the server's versions could not be listed; empty when they were.
    property alias serverListFailure: serverList.failureText

    signal loadSelectedLocal(int index)
    signal loadSelectedServer(int index)

    visible: false
    width: 650
    height: 400
    minimumWidth: 500
    minimumHeight: 300
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    title: qsTr("Event Log Manager")
    modality: Qt.ApplicationModal
    color: theme.default_bg_color

    VeskTheme { id: theme }

    Shortcut {
        sequence: "Escape"
        onActivated: root.close()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 15
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 10

            ChangelogList {
                id: localList
                objectName: "localList"

                Layout.fillWidth: true
                Layout.fillHeight: true
                title: qsTr("Local Logs")
                isLocal: true
                onListHasFocus: serverList.index = -1
            }

            ChangelogList {
                id: serverList
                objectName: "serverList"

                Layout.fillWidth: true
                Layout.fillHeight: true
                title: qsTr("Server Logs")
                isLocal: false
                onListHasFocus: localList.index = -1
            }
        }

        // "Load Selected" in the middle, "Close" at the right.
        Item {
            Layout.fillWidth: true
            implicitHeight: loadButton.implicitHeight

            FlatButton {
                id: loadButton
                objectName: "loadSelectedButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Load Selected")
                font.pixelSize: 14
                enabled: localList.index > -1 || serverList.index > -1
                onClicked: {
                    if (localList.isSelected())
                        root.loadSelectedLocal(localList.index)
                    else
                        root.loadSelectedServer(serverList.index)
                }
            }

            FlatButton {
                objectName: "closeButton"
                anchors.right: parent.right
                text: qsTr("Close")
                font.pixelSize: 14
                onClicked: root.close()
            }
        }
    }
}
