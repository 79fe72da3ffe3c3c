import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// The OSC settings of the program and the show's OSC network destinations. The owner reads the
// settings and the destination model when "okay" is emitted; the window only edits.
Window {
    id: root

    property alias oscListenPortString: portField.text
    property alias oscEnabled: enabledCheckbox.checked
    property alias networkModel: networkList.model
    property url defaultQLabLocation

    signal okay()
    signal exportQLab(string folder)
    signal createNetwork(string ip, int port, string mode, string name)
    signal editNetwork(int index, string ip, int port, string mode, string name, string networkId)

    function openExportDialog() {
        if (root.defaultQLabLocation.toString() !== "")
            folderDialog.currentFolder = root.defaultQLabLocation
        folderDialog.open()
    }

    function openNewNetwork() {
        networkWindow.isEdit = false
        networkWindow.name = qsTr("New Network Destination")
        networkWindow.ipAddress = "127.0.0.1"
        networkWindow.port = 8000
        networkWindow.mode = "udp"
        networkWindow.networkId = ""
        networkWindow.show()
    }

    function openEditNetwork() {
        const row = networkList.currentIndex
        if (row < 0)
            return
        networkWindow.isEdit = true
        networkWindow.ipAddress = root.networkModel.dataStr(row, "ipAddress")
        networkWindow.port = root.networkModel.dataStr(row, "port")
        networkWindow.mode = root.networkModel.dataStr(row, "mode")
        networkWindow.name = root.networkModel.dataStr(row, "name")
        networkWindow.networkId = root.networkModel.dataStr(row, "networkId")
        networkWindow.show()
    }

    function deleteNetwork() {
        if (networkList.currentIndex >= 0)
            root.networkModel.removeRows(networkList.currentIndex, 1)
    }

    title: qsTr("OSC Manager")
    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    color: theme.default_bg_color_popup
    width: 550
    minimumWidth: width
    maximumWidth: width
    height: content.implicitHeight + 40
    minimumHeight: height
    maximumHeight: height

    VeskTheme { id: theme }

    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: root.okay()
    }

    Shortcut {
        sequence: "Escape"
        onActivated: root.close()
    }

    FolderDialog {
        id: folderDialog
        objectName: "exportFolderDialog"
        title: qsTr("Export QLab OSC Patch File")
        onAccepted: root.exportQLab(folderDialog.selectedFolder.toString())
    }

    NetworkEditWindow {
        id: networkWindow
        objectName: "networkEditWindow"
        transientParent: root
        onCreateRequest: (ip, port, mode, name) => root.createNetwork(ip, port, mode, name)
        onChangeRequest: (ip, port, mode, name, networkId) =>
                         root.editNetwork(networkList.currentIndex, ip, port, mode, name, networkId)
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10

        Text {
            text: qsTr("Application OSC Settings")
            font: theme.heavy_label
            color: theme.light_text_color
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: settingsPanel.implicitHeight + 24
            color: theme.default_bg_color

            RecessedBevel {}

            ColumnLayout {
                id: settingsPanel
                anchors.fill: parent
                anchors.margins: 12
                spacing: 10

                CustomCheckbox {
                    id: enabledCheckbox
                    objectName: "oscEnabledCheckbox"
                    checkboxTextStr: qsTr("Allow incoming OSC connections")
                }

                RowLayout {
                    spacing: 8

                    Text {
                        text: qsTr("OSC Listening Port:")
                        font: theme.default_font
                        color: theme.default_text_color
                    }
                    RecessedTextInput {
                        id: portField
                        objectName: "oscListenPortField"
                        Layout.preferredWidth: 75
                    }
                    Text {
                        text: qsTr("(UDP)")
                        font: theme.default_font
                        color: theme.default_text_color
                    }
                }

                RowLayout {
                    spacing: 8

                    Text {
                        text: qsTr("Export QLab OSC Patch File")
                        font: theme.default_font
                        color: theme.default_text_color
                    }
                    FlatButton {
                        objectName: "exportButton"
                        text: qsTr("Export")
                        onClicked: root.openExportDialog()
                    }
                }
            }
        }

        Text {
            Layout.topMargin: 6
            text: qsTr("Network Paths")
            font: theme.heavy_label
            color: theme.light_text_color
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: networkPanel.implicitHeight + 24
            color: theme.default_bg_color

            RecessedBevel {}

            ColumnLayout {
                id: networkPanel
                anchors.fill: parent
                anchors.margins: 12
                spacing: 10

                CustomTwoColumnListView {
                    id: networkList
                    objectName: "networkList"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                    colWidths: [width * 0.45, width * 0.5]
                    // Nothing is selected until the user picks a row.
                    currentIndex: -1
                    onModelChanged: currentIndex = -1
                }

                RowLayout {
                    spacing: 10

                    FlatButton {
                        objectName: "newNetworkButton"
                        text: qsTr("New Network")
                        onClicked: root.openNewNetwork()
                    }
                    FlatButton {
                        objectName: "editNetworkButton"
                        text: qsTr("Edit")
                        enabled: networkList.currentIndex >= 0
                        onClicked: root.openEditNetwork()
                    }
                    FlatButton {
                        objectName: "deleteNetworkButton"
                        text: qsTr("Delete")
                        enabled: networkList.currentIndex >= 0
                        onClicked: root.deleteNetwork()
                    }
                }
            }
        }

        StandardEditButtons {
            Layout.topMargin: 6
            Layout.fillWidth: true
            onOkayClicked: root.okay()
            onCancelClicked: root.close()
        }
    }
}
