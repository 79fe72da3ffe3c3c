import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import com.veskworks.vesk_ui

// The main window's menu behind a small icon: file, edit, player, view, tools and help commands,
// each with its shortcut, and the About window. Every entry only emits a signal; the main window
// and its controller act on them.
Item {
    id: root

    property var rootWindow: null
    property string appName: "Application"
    property bool showAudioManager: false
    property bool oscEnabled: true
    property bool canUndo: false
    property bool canRedo: false
    property bool canSave: false
    property bool canShare: false
    property bool canDelete: true
    // False while the show may not be edited: the editing entries are then disabled.
    property bool editingAllowed: true
    property string supportUrl: ""
    property alias aboutWindow: aboutBox
    property url imageSource: "qrc:/images/responsive_menu.svg"
    property size imageSize: Qt.size(20, 20)
    property color imageColor: "#D3D3D3"

    signal midiCommandsClicked()
    signal oscManagerClicked()
    signal audioManagerClicked()
    signal aboutClicked()
    signal undo()
    signal redo()
    signal deleteSelected()
    signal playPause()
    signal stop()
    signal continuePlay()
    signal jumpToBarStart()
    signal nextMarker()
    signal previousMarker()
    signal nextBar()
    signal previousBar()
    signal zoomIn()
    signal zoomOut()
    signal getLatestLogClicked()
    signal changelogManagerOpened()
    signal outputPaths()
    signal saveClicked()
    signal shareClicked()
    signal selectAll()

    // Shortcuts are written with "Cmd", which means Ctrl everywhere but on macOS.
    function convertShortCutForPlatform(shortcut) {
        return Qt.platform.os === "osx" ? shortcut : shortcut.replace(/cmd/gi, "Ctrl")
    }

    function setAdminPermission(admin) {
        editingAllowed = admin
    }

    function open() {
        menu.popup(root, 0, root.height)
    }

    width: 20
    height: 20

    Image {
        id: icon
        anchors.fill: parent
        source: root.imageSource
        sourceSize.width: root.imageSize.width * 2
        sourceSize.height: root.imageSize.height * 2
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        visible: false
    }

    ColorOverlay {
        anchors.fill: icon
        source: icon
        color: iconArea.containsMouse ? Qt.lighter(root.imageColor, 1.65) : root.imageColor
    }

    MouseArea {
        id: iconArea
        objectName: "menuIcon"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.open()
    }

    VeskCustomMenu {
        id: menu
        objectName: "menuPopup"

        VeskCustomMenu {
            title: "File"
            Action {
                text: "Download Latest Log"
                onTriggered: root.getLatestLogClicked()
            }
            VeskCustomMenuSeparator {}
            Action {
                text: "View Past Logs..."
                onTriggered: root.changelogManagerOpened()
            }
            Action {
                text: "Save Edits"
                shortcut: root.convertShortCutForPlatform("Cmd+S")
                enabled: root.editingAllowed && root.canSave
                onTriggered: root.saveClicked()
            }
            Action {
                text: "Share Edits"
                enabled: root.editingAllowed && root.canShare
                onTriggered: root.shareClicked()
            }
            VeskCustomMenuSeparator {}
            Action {
                text: "Quit " + root.appName
                shortcut: root.convertShortCutForPlatform("Cmd+Q")
                onTriggered: {
                    if (root.rootWindow)
                        root.rootWindow.close()
                }
            }
        }

        VeskCustomMenu {
            title: "Edit"
            Action {
                text: "Undo"
                shortcut: root.convertShortCutForPlatform("cmd+z")
                enabled: root.editingAllowed && root.canUndo
                onTriggered: root.undo()
            }
            Action {
                text: "Redo"
                shortcut: root.convertShortCutForPlatform("cmd+shift+z")
                enabled: root.editingAllowed && root.canRedo
                onTriggered: root.redo()
            }
            VeskCustomMenuSeparator {}
            Action {
                text: "Delete"
                shortcut: "backspace"
                enabled: root.editingAllowed && root.canDelete
                onTriggered: root.deleteSelected()
            }
            Action {
                text: "Select All"
                shortcut: root.convertShortCutForPlatform("cmd+a")
                onTriggered: root.selectAll()
            }
        }

        VeskCustomMenu {
            title: "Player"
            Action {
                text: "Play/Pause"
                shortcut: " "
                onTriggered: root.playPause()
            }
            Action {
                text: "Stop"
                shortcut: "Shift+ "
                onTriggered: root.stop()
            }
            Action {
                text: "Advance"
                shortcut: "Right"
                onTriggered: root.continuePlay()
            }
            VeskCustomMenuSeparator {}
            Action {
                text: "Jump to Bar..."
                shortcut: root.convertShortCutForPlatform("Cmd+b")
                onTriggered: root.jumpToBarStart()
            }
            Action {
                text: "Previous Marker"
                shortcut: ","
                onTriggered: root.previousMarker()
            }
            Action {
                text: "Next Marker"
                shortcut: "."
                onTriggered: root.nextMarker()
            }
            Action {
                text: "Previous Bar"
                shortcut: "Shift+,"
                onTriggered: root.previousBar()
            }
            Action {
                text: "Next Bar"
                shortcut: "Shift+."
                onTriggered: root.nextBar()
            }
        }

        VeskCustomMenu {
            title: "View"
            Action {
                text: "Zoom In Timeline"
                shortcut: "="
                onTriggered: root.zoomIn()
            }
            Action {
                text: "Zoom Out Timeline"
                shortcut: "-"
                onTriggered: root.zoomOut()
            }
        }

        VeskCustomMenu {
            title: "Tools"
            Action {
                text: "Audio Manager..."
                shortcut: root.convertShortCutForPlatform("Shift+Cmd+G")
                enabled: root.showAudioManager
                onTriggered: root.audioManagerClicked()
            }
            Action {
                text: "MIDI Manager..."
                shortcut: root.convertShortCutForPlatform("Shift+Cmd+M")
                onTriggered: root.midiCommandsClicked()
            }
            Action {
                text: "OSC Manager..."
                shortcut: root.convertShortCutForPlatform("Shift+Cmd+O")
                enabled: root.oscEnabled
                onTriggered: root.oscManagerClicked()
            }
            Action {
                text: "Output Paths..."
                onTriggered: root.outputPaths()
            }
        }

        VeskCustomMenu {
            title: "Help"
            Action {
                text: "About " + root.appName + "..."
                onTriggered: root.aboutClicked()
            }
            Action {
                text: "VESK Support Center..."
                enabled: root.supportUrl !== ""
                onTriggered: Qt.openUrlExternally(root.supportUrl)
            }
        }
    }

    // The Delete key deletes as the Edit menu's Backspace does.
    Action {
        shortcut: "Delete"
        enabled: root.editingAllowed && root.canDelete
        onTriggered: root.deleteSelected()
    }

    AboutWindow {
        id: aboutBox
        rootWindow: root.rootWindow
        showAcknowledgments: true
    }
}
