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
    // Each sub-menu's entries in order: one of the actions below, or null for a separator.
    readonly property var subMenuEntries: [
        [downloadLogAction, null, pastLogsAction, saveAction, shareAction, null, quitAction],
        [undoAction, redoAction, null, deleteAction, selectAllAction],
        [playPauseAction, stopAction, advanceAction, null, jumpToBarAction, previousMarkerAction,
         nextMarkerAction, previousBarAction, nextBarAction],
        [zoomInAction, zoomOutAction],
        [audioManagerAction, midiManagerAction, oscManagerAction, outputPathsAction],
        [aboutAction, supportAction]
    ]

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
        if (menu.menuAt(0).count === 0)
            fillSubMenus()
        menu.popup(root, 0, root.height)
    }

    function fillSubMenus() {
        subMenuEntries.forEach((entries, index) => {
            const subMenu = menu.menuAt(index)
            for (const entry of entries) {
                if (entry)
                    subMenu.addAction(entry)
                else
                    // A separator is an item: its parent is the sub-menu's list, which owns it.
                    subMenu.addItem(separatorComponent.createObject(subMenu.contentItem))
            }
        })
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

    // The actions hold the shortcuts, so they are made at start; the sub-menus' rows that show
    // them are made when the menu first opens.
    Action {
        id: downloadLogAction
        text: "Download Latest Log"
        onTriggered: root.getLatestLogClicked()
    }

    Action {
        id: pastLogsAction
        text: "View Past Logs..."
        onTriggered: root.changelogManagerOpened()
    }

    Action {
        id: saveAction
        text: "Save Edits"
        shortcut: root.convertShortCutForPlatform("Cmd+S")
        enabled: root.editingAllowed && root.canSave
        onTriggered: root.saveClicked()
    }

    Action {
        id: shareAction
        text: "Share Edits"
        enabled: root.editingAllowed && root.canShare
        onTriggered: root.shareClicked()
    }

    Action {
        id: quitAction
        text: "Quit " + root.appName
        shortcut: root.convertShortCutForPlatform("Cmd+Q")
        onTriggered: {
            if (root.rootWindow)
                root.rootWindow.close()
        }
    }

    Action {
        id: undoAction
        text: "Undo"
        shortcut: root.convertShortCutForPlatform("cmd+z")
        enabled: root.editingAllowed && root.canUndo
        onTriggered: root.undo()
    }

    Action {
        id: redoAction
        text: "Redo"
        shortcut: root.convertShortCutForPlatform("cmd+shift+z")
        enabled: root.editingAllowed && root.canRedo
        onTriggered: root.redo()
    }

    Action {
        id: deleteAction
        text: "Delete"
        shortcut: "backspace"
        enabled: root.editingAllowed && root.canDelete
        onTriggered: root.deleteSelected()
    }

    Action {
        id: selectAllAction
        text: "Select All"
        shortcut: root.convertShortCutForPlatform("cmd+a")
        onTriggered: root.selectAll()
    }

    Action {
        id: playPauseAction
        text: "Play/Pause"
        shortcut: " "
        onTriggered: root.playPause()
    }

    Action {
        id: stopAction
        text: "Stop"
        shortcut: "Shift+ "
        onTriggered: root.stop()
    }

    Action {
        id: advanceAction
        text: "Advance"
        shortcut: "Right"
        onTriggered: root.continuePlay()
    }

    Action {
        id: jumpToBarAction
        text: "Jump to Bar..."
        shortcut: root.convertShortCutForPlatform("Cmd+b")
        onTriggered: root.jumpToBarStart()
    }

    Action {
        id: previousMarkerAction
        text: "Previous Marker"
        shortcut: ","
        onTriggered: root.previousMarker()
    }

    Action {
        id: nextMarkerAction
        text: "Next Marker"
        shortcut: "."
        onTriggered: root.nextMarker()
    }

    Action {
        id: previousBarAction
        text: "Previous Bar"
        shortcut: "Shift+,"
        onTriggered: root.previousBar()
    }

    Action {
        id: nextBarAction
        text: "Next Bar"
        shortcut: "Shift+."
        onTriggered: root.nextBar()
    }

    Action {
        id: zoomInAction
        text: "Zoom In Timeline"
        shortcut: "="
        onTriggered: root.zoomIn()
    }

    Action {
        id: zoomOutAction
        text: "Zoom Out Timeline"
        shortcut: "-"
        onTriggered: root.zoomOut()
    }

    Action {
        id: audioManagerAction
        text: "Audio Manager..."
        shortcut: root.convertShortCutForPlatform("Shift+Cmd+G")
        enabled: root.showAudioManager
        onTriggered: root.audioManagerClicked()
    }

    Action {
        id: midiManagerAction
        text: "MIDI Manager..."
        shortcut: root.convertShortCutForPlatform("Shift+Cmd+M")
        onTriggered: root.midiCommandsClicked()
    }

    Action {
        id: oscManagerAction
        text: "OSC Manager..."
        shortcut: root.convertShortCutForPlatform("Shift+Cmd+O")
        enabled: root.oscEnabled
        onTriggered: root.oscManagerClicked()
    }

    Action {
        id: outputPathsAction
        text: "Output Paths..."
        onTriggered: root.outputPaths()
    }

    Action {
        id: aboutAction
        text: "About " + root.appName + "..."
        onTriggered: root.aboutClicked()
    }

    Action {
        id: supportAction
        text: "VESK Support Center..."
        enabled: root.supportUrl !== ""
        onTriggered: Qt.openUrlExternally(root.supportUrl)
    }

    VeskCustomMenu {
        id: menu
        objectName: "menuPopup"

        VeskCustomMenu { title: "File" }
        VeskCustomMenu { title: "Edit" }
        VeskCustomMenu { title: "Player" }
        VeskCustomMenu { title: "View" }
        VeskCustomMenu { title: "Tools" }
        VeskCustomMenu { title: "Help" }
    }

    Component {
        id: separatorComponent
        VeskCustomMenuSeparator {}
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
