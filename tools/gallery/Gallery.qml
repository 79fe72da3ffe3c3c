import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// Places the components in their usual states, for review by eye.
Window {
    id: gallery
    objectName: "gallery"
    width: 1000
    height: 720
    visible: true
    color: theme.default_bg_color

    VeskTheme { id: theme }

    component Caption: Text {
        color: theme.default_text_header_color
        font: theme.small_font
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 20
        columns: 2
        columnSpacing: 40
        rowSpacing: 14

        Caption { text: "VeskCustomSlider: 0.3, 0.5, disabled" }
        ColumnLayout {
            VeskCustomSlider { value: 0.3 }
            VeskCustomSlider { value: 0.5 }
            VeskCustomSlider { value: 0.7; enabled: false }
        }

        Caption { text: "VeskCustomVolumeSlider: -6 dB (focused, tool tip), -30 dB" }
        ColumnLayout {
            VeskCustomVolumeSlider { id: hoveredVolume; value: 0.7866278611 }
            VeskCustomVolumeSlider { value: Math.exp(-30 / 25) }
        }

        Caption { text: "VeskCustomDial: -0.6, 0, 0.7, disabled" }
        RowLayout {
            spacing: 20
            VeskCustomDial { value: -0.6 }
            VeskCustomDial { value: 0 }
            VeskCustomDial { value: 0.7 }
            VeskCustomDial { value: 0.2; enabled: false }
        }

        Caption { text: "VolumeIndicatorSegmented: 1, 0.5, 0.1, 0" }
        ColumnLayout {
            Repeater {
                model: [1, 0.5, 0.1, 0]
                VolumeIndicatorSegmented {
                    Layout.preferredWidth: 300
                    segments: 10
                    value: modelData
                }
            }
        }

        Caption { text: "FlatProgressBar: 0, 0.35, 1" }
        ColumnLayout {
            Repeater {
                model: [0, 0.35, 1]
                FlatProgressBar {
                    Layout.preferredWidth: 300
                    value: modelData
                }
            }
        }

        Caption { text: "WaitIndicator (started for 4 s)" }
        WaitIndicator {
            Component.onCompleted: start(4)
        }

        Caption { text: "VeskMenuItem, VeskToolTip" }
        RowLayout {
            spacing: 20
            VeskMenuItem {
                Layout.preferredWidth: 160
                Layout.preferredHeight: 40
                menuText: "Menu item"
            }
            Item {
                Layout.preferredWidth: 160
                Layout.preferredHeight: 40
                VeskToolTip {
                    visible: true
                    text: "Click to Copy to Clipboard"
                }
            }
        }

        Caption { text: "VeskCustomMenu, CustomContextMenu" }
        Item {
            id: menuAnchor
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 220

            VeskCustomMenu {
                id: mainMenu
                Action { text: "Save"; shortcut: "Ctrl+S" }
                Action { text: "Undo"; shortcut: "Ctrl+Z" }
                Action { text: "Disabled"; enabled: false }
                VeskCustomMenuSeparator {}
                VeskCustomMenu {
                    title: "View"
                    Action { text: "Zoom In" }
                }
            }

            CustomContextMenu {
                id: fadeMenu
                x: 260
                Action { text: "1 second" }
                Action { text: "3 seconds" }
                Action { text: "5 seconds" }
                Action { text: "7 seconds" }
            }
        }
    }

    Component.onCompleted: {
        gallery.requestActivate()
        hoveredVolume.forceActiveFocus()
        mainMenu.open()
        fadeMenu.open()
        fadeMenu.currentIndex = 1
        packagerWithReport.controller.messageBody = "Packaged 4 songs.\nWarning: no images found in /shows/Into the Night/pages"
        packagerWithReport.controller.message = true
    }

    Window {
        objectName: "controls"
        width: 820
        height: 680
        visible: true
        color: theme.default_bg_color

        GridLayout {
            anchors.fill: parent
            anchors.margins: 20
            columns: 2
            columnSpacing: 40
            rowSpacing: 14

            Caption { text: "FlatButton: normal, default, disabled" }
            RowLayout {
                spacing: 10
                FlatButton { text: "Browse" }
                FlatButton { text: "OK"; isDefault: true }
                FlatButton { text: "Disabled"; enabled: false }
            }

            Caption { text: "StandardEditButtons" }
            StandardEditButtons {
                Layout.preferredWidth: 200
                Layout.preferredHeight: 30
            }

            Caption { text: "GraphicButton: image, label only" }
            RowLayout {
                spacing: 10
                GraphicButton { text: "Info"; imageSource: "qrc:/images/info_icon.svg" }
                GraphicButton { text: "Label"; showImage: false }
            }

            Caption { text: "BubbleButtonBar" }
            BubbleButtonBar {
                Layout.preferredWidth: 180
                Layout.preferredHeight: 50
                BubbleButton { text: "Play"; width: 50 }
                BubbleButton { text: "Stop"; width: 50; toggled: true; colorToggledOn: true }
                BubbleButton { text: "Vamp"; width: 50; radiant: true }
            }

            Caption { text: "CustomCheckbox: off, on" }
            RowLayout {
                CustomCheckbox { checkboxTextStr: "Loop" }
                CustomCheckbox { checkboxTextStr: "Click <on> & count-in"; checked: true }
            }

            Caption { text: "CustomTabBar with CustomTabButtons" }
            CustomTabBar {
                Layout.preferredWidth: 300
                Layout.preferredHeight: 40
                currentIndex: 1
                CustomTabButton { text: "Songs"; source: "qrc:/images/info_icon.svg" }
                CustomTabButton { text: "Mixer"; source: "qrc:/images/warning_icon.svg" }
                CustomTabButton { text: "Markers"; source: "qrc:/images/error_icon.svg" }
            }

            Caption { text: "RecessedTextInput, CustomTextInput" }
            RowLayout {
                spacing: 10
                RecessedTextInput { Layout.preferredWidth: 160; text: "Opening night" }
                CustomTextInput { Layout.preferredWidth: 160; text: "Notes" }
            }

            Caption { text: "CustomSpinBox, RecessedSpinBox" }
            RowLayout {
                spacing: 10
                CustomSpinBox { Layout.preferredWidth: 80; Layout.preferredHeight: 25 }
                RecessedSpinBox { defaultValue: "2" }
            }

            Caption { text: "CustomComboBox" }
            CustomComboBox {
                Layout.preferredWidth: 160
                Layout.preferredHeight: 25
                model: ["Bar 1", "Bar 2", "Bar 3"]
            }

            Caption { text: "CustomTwoColumnListView" }
            CustomTwoColumnListView {
                Layout.preferredWidth: 300
                Layout.preferredHeight: 100
                currentIndex: 1
                model: ListModel {
                    ListElement { first: "1"; second: "Overture" }
                    ListElement { first: "2"; second: "Opening Number" }
                    ListElement { first: "3"; second: "Ballad" }
                    ListElement { first: "4"; second: "Finale" }
                }
            }

            Caption { text: "BasicBevel, RecessedBevel" }
            RowLayout {
                spacing: 20
                Rectangle { width: 100; height: 20; color: "#525252"; BasicBevel {} }
                Rectangle { width: 100; height: 20; color: "#525252"; RecessedBevel {} }
            }
        }
    }

    EditTool {
        objectName: "edit-tool"
        title: "Vamp"
        width: 360
        height: 300
        visible: true

        BarAndBeatPanel {
            objectName: "barAndBeatPanel"
            hasMicroshift: true
            showSelectAll: true
        }
    }

    Window {
        objectName: "about"
        width: 700
        height: 420
        visible: true
        color: theme.default_bg_color_popup

        AboutWindow {
            id: about
            version: "1.0.0"
            versionIdentifier: "gallery build"
            logoSource: "qrc:/images/info_icon.svg"
            Component.onCompleted: open()
        }
    }

    FlatDialogWindow {
        objectName: "dialog-error"
        type: "error"
        title: getDefaultTitleFromType("error")
        text: "The show folder could not be read. Check that the drive is connected and try again."
        showCheckbox: true
        visible: true
    }

    FlatDialogWindow {
        objectName: "dialog-unknown-type"
        type: "question"
        title: "No Icon"
        text: "A type outside the three shows no icon."
        visible: true
    }

    FlatInputWindow {
        objectName: "input-unsaved-changes"
        type: "warning"
        title: "Unsaved Changes"
        text: "You have unsaved changes.  If you quit now, they will be lost forever."
        acceptButtonText: "Save and Close"
        cancelButtonText: "Close Without Saving"
        negateButtonText: "Cancel"
        showNegateButton: true
        showInputField: false
        visible: true
    }

    FlatInputWindow {
        objectName: "input-confirmation"
        type: "info"
        title: "Name the Version"
        text: "Enter a name for the new version."
        value: "Opening night"
        showConfirmation: true
        confirmationPreamble: "Read the <a href=\"https://example.org/terms\">terms</a> first."
        confirmationText: "I have read the terms"
        visible: true
    }

    AcknowledgementsWindow {
        objectName: "acknowledgements"
        acknowledgementText: "A component used in the program\nIts licence text.\n\n".repeat(40)
    }

    Window {
        objectName: "message-box"
        width: 500
        height: 500
        visible: true
        MessageBox {
            text: "Review notice: three songs changed since the last version."
        }
    }

    // Pages for hosts that supply sound-effect and packaging models and controllers.
    ListModel {
        id: galleryEffects
        ListElement { sfxid: "s1"; displayname: "Thunder" }
        ListElement { sfxid: "s2"; displayname: "Door slam" }
        ListElement { sfxid: "s3"; displayname: "Phone ring" }
    }

    ListModel {
        id: galleryOutputPaths
        ListElement { path_name: "Main"; path_id: "p1" }
        ListElement { path_name: "Monitors"; path_id: "p2" }
    }

    SfxManagerTool {
        objectName: "sfx-manager"
        availableSoundEffectsModel: galleryEffects
        soundEffectInstancesModel: ListModel {
            ListElement { eventId: "e1"; summary: "Thunder, act one"; isReady: true }
            ListElement { eventId: "e2"; summary: "Door slam, act two"; isReady: true }
            ListElement { eventId: "e3"; summary: "Still loading"; isReady: false }
        }
    }

    Window {
        objectName: "active-audio"
        width: 420
        height: 220
        visible: true
        color: theme.default_bg_color

        ActiveAudioList {
            anchors.fill: parent
            anchors.margins: 10
            model: ListModel {
                function playTrack(playerId) {}
                function stopTrack(playerId, isUrgent) {}

                // "id" cannot be a ListElement role name.
                Component.onCompleted: append([
                    { id: 1, name: "Thunder", isPlaying: true, isPinned: false, progress: 0.4, duration: 12.5 },
                    { id: 2, name: "Door slam", isPlaying: false, isPinned: true, progress: 0, duration: 2 },
                    { id: 3, name: "Phone ring", isPlaying: true, isPinned: false, progress: 0.9, duration: 65 }
                ])
            }
        }
    }

    StandaloneSfxTool {
        objectName: "standalone-sfx-tool"
        effectModel: galleryEffects
        outputPathsModel: galleryOutputPaths
        fadeIn: "1.5"
        visible: true
    }

    SfxPropertyTool {
        objectName: "sfx-property-tool"
        filename: "/shows/Act #1/thunder.wav"
        fadeIn: "0.5"
        fadeOut: "2"
        loop: true
        visible: true
    }

    SfxPropertyTool {
        objectName: "sfx-property-tool-source"
        usesCustomAudioFile: false
        effectModel: galleryEffects
        eventId: "3f2a-77"
        commandIndex: 1
        visible: true
    }

    Window {
        objectName: "file-inputs"
        width: 520
        height: 520
        visible: true
        color: theme.default_bg_color

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 10

            TextInputControl {
                Layout.fillWidth: true
                text: "TextInputControl"
                value: "Into the Night"
            }
            DirectoryInputControl {
                Layout.fillWidth: true
                text: "DirectoryInputControl"
                value: "/shows/Into the Night/midi"
            }
            Caption { text: "FileInputControl (caption hidden)" }
            FileInputControl {
                Layout.fillWidth: true
                value: "/shows/Act #1/thunder.wav"
            }
            FileDisplay {
                Layout.fillWidth: true
                Layout.preferredHeight: 130
                text: "FileDisplay"
                model: Array.from({ length: 8 }, (_, i) => (i + 1) + " Song " + (i + 1) + ".mid")
            }
            Caption { text: "RecessedTextArea" }
            RecessedTextArea {
                Layout.fillWidth: true
                Layout.preferredHeight: 60
                text: "Notes for the sound desk\nsecond line"
            }
            PackageControl {
                Layout.fillWidth: true
                toggleText: "PackageControl, switched on"
                toggled: true
                fontSize: 16
            }
        }
    }

    Component {
        id: galleryPackagingController
        QtObject {
            property string name
            property string sourceDirectory
            property string destinationDirectory
            property string imageDirectory
            property string soundEffectsDirectory
            property bool advancedFeatures
            property string sfxSourceDirectory
            property string sfxDestinationDirectory
            property var files: []
            property bool message: false
            property string messageBody: ""
            function versionString() { return "1.0.0" }
        }
    }

    PackagerWindow {
        objectName: "packager"
        controllerComponent: galleryPackagingController
        showName: "Into the Night"
        sourceDirectory: "/shows/Into the Night/midi"
        destinationDirectory: "/shows/Into the Night/package"
        imageDirectory: "/shows/Into the Night/pages"
        soundEffectsDirectory: "/shows/Into the Night/sfx"
        files: ["01 Overture.mid", "02 Opening Number.mid", "03 Ballad.mid", "04 Finale.mid"]
    }

    PackagerWindow {
        id: packagerWithReport
        objectName: "packager-report"
        controllerComponent: galleryPackagingController
        showName: "Into the Night"
    }
}
