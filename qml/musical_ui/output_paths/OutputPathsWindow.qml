import QtQuick
import QtQuick.Controls
import QtQuick.Window
import com.veskworks.vesk_ui

// The show's output paths and the audio device each plays on this machine. The owner sets the
// model and the device list and answers the requests; the window only asks.
Window {
    id: root

    property alias model: pathList.model
    property alias currentIndex: pathList.currentIndex
    property alias showOutputPathTool: pathTool.visible
    property alias deviceList: pathTool.deviceList
    property var titles: [qsTr("Name"), qsTr("Output Device")]
    property int rowHeight: 30
    property var colWidths: [pathList.width / 2, pathList.width / 2]
    property int leftSpacerWidth: 10
    readonly property bool hasCurrentRow: pathList.currentIndex >= 0 && pathList.currentIndex < pathList.count

    signal newOutputPath()
    signal editOutputPath()
    signal deleteOutputPath()
    signal closeWindow()
    signal createPathRequest(string pathName, string pathDevice)
    signal changePathRequest(string pathName, string pathDevice)

    function openNewPath() {
        root.newOutputPath()
        pathTool.pathName = ""
        pathTool.pathDeviceIndex = 0
        pathTool.isEdit = false
        pathTool.visible = true
    }

    // A path whose device is not in the list shows the default entry, in the list and in the tool.
    function shownDevice(deviceName) {
        return root.deviceList.indexOf(deviceName) >= 0 ? deviceName : root.deviceList[0]
    }

    function openEditPath() {
        if (!root.hasCurrentRow)
            return
        root.editOutputPath()
        pathTool.pathName = root.model.PathName(pathList.currentIndex)
        pathTool.pathDeviceIndex = 0
        pathTool.selectDevice(root.model.PathDeviceName(pathList.currentIndex))
        pathTool.isEdit = true
        pathTool.visible = true
    }

    title: qsTr("Output Paths")
    visible: false
    modality: Qt.ApplicationModal
    width: 600
    height: width / 1.618
    color: theme.default_bg_color
    flags: Qt.WindowCloseButtonHint | Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint

    VeskTheme { id: theme }

    Shortcut {
        sequence: "Escape"
        onActivated: root.closeWindow()
    }

    OutputPathTool {
        id: pathTool
        objectName: "outputPathTool"
        transientParent: root
        onCreatePathRequest: (pathName, pathDevice) => root.createPathRequest(pathName, pathDevice)
        onChangePathRequest: (pathName, pathDevice) => root.changePathRequest(pathName, pathDevice)
    }

    Item {
        anchors.fill: parent
        anchors.margins: 15

        Row {
            id: header
            anchors.top: parent.top
            anchors.left: parent.left

            Item {
                width: root.leftSpacerWidth
                height: 1
            }
            Repeater {
                model: root.titles
                Text {
                    required property int index
                    required property string modelData
                    width: root.colWidths[index]
                    text: modelData
                    font.pixelSize: 14
                    color: theme.default_text_header_color
                }
            }
        }

        ListView {
            id: pathList
            objectName: "outputPathList"
            anchors.top: header.bottom
            anchors.topMargin: 5
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: explanation.top
            anchors.bottomMargin: 10
            clip: true
            highlightFollowsCurrentItem: true
            highlightMoveDuration: 250

            ScrollBar.vertical: CustomScrollBar {
                policy: ScrollBar.AlwaysOn
            }

            Rectangle {
                parent: pathList
                anchors.fill: parent
                z: -1
                color: Qt.lighter(root.color, 1.25)
            }

            highlight: Rectangle {
                width: pathList.width
                height: root.rowHeight
                color: theme.default_selected_color
            }

            delegate: Item {
                id: row

                required property int index
                required property string path_name
                required property string path_device_name
                readonly property bool isCurrent: ListView.isCurrentItem

                width: pathList.width
                height: root.rowHeight

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: pathList.currentIndex = row.index
                }

                Row {
                    Item {
                        width: root.leftSpacerWidth
                        height: root.rowHeight
                    }
                    Text {
                        width: root.colWidths[0]
                        height: root.rowHeight
                        text: row.path_name
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font: theme.default_font
                        color: row.isCurrent ? "white" : theme.default_text_color
                    }
                    Text {
                        objectName: "pathDeviceCell"
                        width: root.colWidths[1]
                        height: root.rowHeight
                        text: root.shownDevice(row.path_device_name)
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font: theme.default_font
                        color: row.isCurrent ? "white" : theme.default_text_color
                    }
                }
            }
        }

        Text {
            id: explanation
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: buttons.top
            anchors.bottomMargin: 10
            text: qsTr("Output paths are used to name a location on the stage where a sound should be played.\nYou can then map that location to a physical speaker specific to the machine you run it on.\nThe named location will be available everywhere, but the output device must be selected on\neach machine you run.\nThat way, you can practice at different locations and still hear your music and sound effects.")
            wrapMode: Text.WordWrap
            font: theme.small_font
            color: theme.default_text_color
        }

        Row {
            id: buttons
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            FlatButton {
                objectName: "newPathButton"
                height: 30
                text: qsTr("New Path")
                onClicked: root.openNewPath()
            }
            FlatButton {
                objectName: "editPathButton"
                height: 30
                text: qsTr("Edit")
                enabled: root.hasCurrentRow
                onClicked: root.openEditPath()
            }
            FlatButton {
                objectName: "deletePathButton"
                height: 30
                text: qsTr("Delete")
                enabled: root.hasCurrentRow
                onClicked: root.deleteOutputPath()
            }
            FlatButton {
                objectName: "closePathsButton"
                height: 30
                text: qsTr("Close")
                onClicked: root.closeWindow()
            }
        }
    }
}
