import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml
import Qt.labs.settings
import com.veskworks.vesk_ui

// Main window of the packaging tool. It gathers the show's name and folders, keeps them
// from one run to the next, binds them into the host's controller, starts its two
// operations and shows its report.
ApplicationWindow {
    id: root

    // The host's packaging controller type; the page makes its one instance.
    required property Component controllerComponent
    readonly property QtObject controller: controllerInstance.object

    readonly property alias theme: theme
    property alias files: midiFiles.model
    property alias showName: showNameInput.value
    property alias sourceDirectory: sourceInput.value
    property alias destinationDirectory: destinationInput.value
    property alias imageDirectory: imageInput.value
    property alias soundEffectsDirectory: soundEffectsInput.value
    property alias advancedFeatures: packageControl.toggled
    property alias sfxSourceDirectory: sfxSourceInput.value
    property alias sfxDestinationDirectory: sfxDestinationInput.value

    // The Show tab's own Tab order; Backtab walks it backwards.
    readonly property var showFocusCycle: [
        showNameInput.field,
        sourceInput.field, sourceInput.button,
        destinationInput.field, destinationInput.button,
        imageInput.field, imageInput.button,
        soundEffectsInput.field, soundEffectsInput.button,
        packageControl.button, packageControl.toggle
    ]

    function moveShowFocus(forward) {
        const at = showFocusCycle.indexOf(activeFocusItem)
        if (at < 0)
            return
        const count = showFocusCycle.length
        showFocusCycle[(at + (forward ? 1 : count - 1)) % count]
            .forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    function reportHeadline(body) {
        return body.includes("Warning") || body.includes("Error") ? qsTr("Problems Encountered")
                                                                   : qsTr("Packaging Complete")
    }

    function showReport() {
        if (!controller.message)
            return
        reportPopup.detailText = controller.messageBody
        reportPopup.open()
    }

    function finishReport() {
        reportPopup.close()
        controller.message = false
        controller.messageBody = ""
    }

    width: 720
    height: 625
    visible: true
    color: theme.default_bg_color
    title: qsTr("Show Packager %1").arg(controller ? controller.versionString() : "")

    Component.onCompleted: {
        // The items leave Tab to the Show page, which walks its own cycle.
        for (const item of showFocusCycle)
            item.activeFocusOnTab = false
        showNameInput.hasFocus = true
    }

    VeskTheme { id: theme }

    Instantiator {
        id: controllerInstance
        delegate: root.controllerComponent
    }

    Binding { target: root.controller; property: "name"; value: root.showName }
    Binding { target: root.controller; property: "sourceDirectory"; value: root.sourceDirectory }
    Binding { target: root.controller; property: "destinationDirectory"; value: root.destinationDirectory }
    Binding { target: root.controller; property: "imageDirectory"; value: root.imageDirectory }
    Binding { target: root.controller; property: "soundEffectsDirectory"; value: root.soundEffectsDirectory }
    Binding { target: root.controller; property: "advancedFeatures"; value: root.advancedFeatures }
    Binding { target: root.controller; property: "sfxSourceDirectory"; value: root.sfxSourceDirectory }
    Binding { target: root.controller; property: "sfxDestinationDirectory"; value: root.sfxDestinationDirectory }

    Connections {
        target: root.controller
        function onFilesChanged() { root.files = root.controller.files }
        function onMessageChanged() { root.showReport() }
    }

    Settings {
        category: "appearance"
        property alias x: root.x
        property alias y: root.y
        property alias height: root.height
        property alias width: root.width
    }

    Settings {
        category: "show"
        property alias showName: root.showName
        property alias sourceDirectory: root.sourceDirectory
        property alias destinationDirectory: root.destinationDirectory
        property alias imageDirectory: root.imageDirectory
        property alias soundEffectsDirectory: root.soundEffectsDirectory
        property alias advancedFeatures: root.advancedFeatures
        property alias sfxSourceDirectory: root.sfxSourceDirectory
        property alias sfxDestinationDirectory: root.sfxDestinationDirectory
        property alias files: root.files
    }

    Settings {
        category: "sfx"
        property alias sfxSourceDirectory: root.sfxSourceDirectory
        property alias sfxDestinationDirectory: root.sfxDestinationDirectory
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        TabBar {
            id: tabBar
            Layout.fillWidth: true
            spacing: 0
            currentIndex: 0
            background: Rectangle { color: theme.default_bg_color }

            ModeTabButton {
                text: "Show"
                font: theme.default_font
            }
            ModeTabButton {
                text: "SFX"
                font: theme.default_font
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 15
            currentIndex: tabBar.currentIndex

            ColumnLayout {
                id: showPage
                spacing: 10

                Keys.onPressed: (event) => {
                    if (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab)
                        return
                    event.accepted = true
                    root.moveShowFocus(event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier))
                }

                TextInputControl {
                    id: showNameInput
                    Layout.fillWidth: true
                    text: qsTr("Show Name")
                }
                DirectoryInputControl {
                    id: sourceInput
                    Layout.fillWidth: true
                    text: qsTr("Source Directory")
                }
                DirectoryInputControl {
                    id: destinationInput
                    Layout.fillWidth: true
                    text: qsTr("Destination Directory")
                }
                DirectoryInputControl {
                    id: imageInput
                    Layout.fillWidth: true
                    text: qsTr("Image Directory")
                }
                DirectoryInputControl {
                    id: soundEffectsInput
                    Layout.fillWidth: true
                    text: qsTr("Sound Effects Directory")
                }
                FileDisplay {
                    id: midiFiles
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    text: qsTr("MIDI Files")
                }
                PackageControl {
                    id: packageControl
                    Layout.fillWidth: true
                    toggleText: qsTr("Package with Advanced Features")
                    buttonText: qsTr("Package")
                    fontSize: 16
                    onClicked: root.controller.package()
                }
            }

            ColumnLayout {
                spacing: 10

                FileInputControl {
                    visible: false
                    text: qsTr("CSV File to Convert to Manifest")
                    nameFilters: ["CSV Files (*.csv)", "All files (*)"]
                }
                DirectoryInputControl {
                    id: sfxSourceInput
                    Layout.fillWidth: true
                    text: qsTr("SFX Source Directory (oggs)")
                }
                DirectoryInputControl {
                    id: sfxDestinationInput
                    Layout.fillWidth: true
                    text: qsTr("SFX Destination Directory")
                }
                FlatButton {
                    Layout.alignment: Qt.AlignLeft
                    text: qsTr("Package SFX")
                    onClicked: root.controller.packageSfx()
                }
                Item {
                    Layout.fillHeight: true
                }
            }
        }
    }

    Popup {
        id: reportPopup

        property string detailText: ""
        readonly property bool hasDetail: detailText !== ""

        anchors.centerIn: Overlay.overlay
        width: hasDetail ? 640 : 400
        height: hasDetail ? 480 : 100
        modal: true
        focus: true
        padding: 15

        Overlay.modal: Rectangle { color: "#88000000" }
        background: Rectangle { color: theme.default_bg_color }

        contentItem: ColumnLayout {
            spacing: 10

            TextEdit {
                id: headline
                Layout.fillWidth: true
                readOnly: true
                selectByMouse: true
                text: root.reportHeadline(reportPopup.detailText)
                color: theme.default_text_color
                font.pixelSize: 14
                font.bold: true
                wrapMode: TextEdit.WordWrap
            }

            Rectangle {
                visible: reportPopup.hasDetail
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: Qt.lighter(theme.default_bg_color, 1.25)

                ScrollView {
                    anchors.fill: parent

                    TextArea {
                        id: detailArea
                        readOnly: true
                        selectByMouse: true
                        text: reportPopup.detailText
                        color: theme.default_text_header_color
                        font.pixelSize: 14
                        wrapMode: TextEdit.WordWrap
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                FlatButton {
                    visible: reportPopup.hasDetail
                    text: qsTr("Copy to Clipboard")
                    onClicked: {
                        detailArea.selectAll()
                        detailArea.copy()
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                FlatButton {
                    text: qsTr("OK")
                    isDefault: true
                    onClicked: root.finishReport()
                }
            }
        }
    }
}
