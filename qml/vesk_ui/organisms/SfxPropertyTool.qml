import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui
import "../SfxValues.js" as SfxValues

// Playback parameters of one custom audio entry: file or source, command, volume, fades
// and loop. OK hands them on in updateCustomAudioEntry() and closes.
EditTool {
    id: root

    property alias outputPathsModel: outputPathCombo.model
    property alias outputPath: outputPathCombo.currentValue
    property alias outputPathIndex: outputPathCombo.currentIndex
    property alias effectId: effectCombo.currentValue
    property alias effectIdIndex: effectCombo.currentIndex
    property alias effectText: effectCombo.displayText
    property alias effectModel: effectCombo.model
    property alias name: nameInput.text
    property alias filename: fileInput.value
    property alias fileUrl: fileInput.fileUrl
    property alias volume: volumeSlider.value
    property alias reverb: reverbSlider.value
    property alias pan: panSlider.value
    property alias fadeIn: fadeInInput.text
    property alias fadeOut: fadeOutInput.text
    property alias commandIndex: commandCombo.currentIndex
    property alias loop: loopCheckbox.checked
    property bool isNameDirty: false
    property bool usesCustomAudioFile: true
    property int prefColumnWidth: 200

    signal updateCustomAudioEntry(url fileUrl, int commandIndex, real volume, real pan,
                                  int fadeIn, int fadeOut, bool loop)
    signal toolClosing()

    function setOutputPathIndexFromName(name) {
        outputPathIndex = outputPathCombo.indexOfValue(name)
    }

    function confirm() {
        updateCustomAudioEntry(fileUrl, commandIndex, SfxValues.linearGain(volume), pan,
                               SfxValues.fadeMilliseconds(fadeIn), SfxValues.fadeMilliseconds(fadeOut), loop)
        close()
    }

    width: mainColumn.implicitWidth + 50
    height: mainColumn.implicitHeight + 50
    flags: Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    title: "Custom Audio Parameters"
    modality: Qt.ApplicationModal

    onWindowClosing: {
        isNameDirty = false
        toolClosing()
    }

    component Caption: Label {
        Layout.alignment: Qt.AlignLeft
        font: theme.default_font
        color: theme.default_text_color
    }

    ColumnLayout {
        id: mainColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 25
        spacing: 15

        GridLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignLeft
            columns: 2

            Caption {
                text: qsTr("Name")
                visible: false
            }
            RecessedTextInput {
                id: nameInput
                visible: false
                Layout.alignment: Qt.AlignLeft
                Layout.preferredWidth: root.prefColumnWidth
                text: root.isNameDirty ? nameInput.text : effectCombo.displayText
                onTextEdited: root.isNameDirty = true
            }

            Caption {
                text: qsTr("Output Path")
                visible: false
            }
            CustomComboBox {
                id: outputPathCombo
                visible: false
                Layout.alignment: Qt.AlignLeft
                Layout.preferredWidth: root.prefColumnWidth
                textRole: "path_name"
                valueRole: "path_id"
            }

            Caption {
                text: qsTr("Source File")
                Layout.topMargin: 5
                Layout.bottomMargin: 2
            }
            CustomComboBox {
                id: effectCombo
                visible: !root.usesCustomAudioFile
                Layout.alignment: Qt.AlignLeft
                Layout.preferredWidth: root.prefColumnWidth
                Layout.topMargin: 5
                Layout.bottomMargin: 2
                textRole: "displayname"
                valueRole: "sfxid"
            }
            FileInputControl {
                id: fileInput
                visible: root.usesCustomAudioFile
                Layout.alignment: Qt.AlignLeft
                Layout.preferredWidth: root.prefColumnWidth
                Layout.topMargin: 5
                spacing: 15
                nameFilters: ["WAV Files (*.wav)", "All files (*)"]
            }

            Caption {
                text: qsTr("Command")
                Layout.bottomMargin: 2
            }
            CustomComboBox {
                id: commandCombo
                Layout.alignment: Qt.AlignLeft
                Layout.preferredWidth: root.prefColumnWidth
                Layout.bottomMargin: 2
                textRole: "displayName"
                valueRole: "commandIndex"
                model: [{ displayName: "Play", commandIndex: 0 }, { displayName: "Stop", commandIndex: 1 }]
            }

            Caption { text: qsTr("Volume") }
            VeskCustomVolumeSlider {
                id: volumeSlider
                Layout.alignment: Qt.AlignLeft
                Layout.preferredWidth: root.prefColumnWidth
                value: 0.7866278611
            }

            Caption {
                text: qsTr("Pan")
                visible: false
            }
            VeskCustomSlider {
                id: panSlider
                visible: false
                Layout.preferredWidth: root.prefColumnWidth
                from: 0
                to: 100
                value: 50
                zeroMark: 50
            }

            Caption {
                text: qsTr("Reverb")
                visible: false
            }
            VeskCustomSlider {
                id: reverbSlider
                visible: false
                Layout.preferredWidth: root.prefColumnWidth
                from: 0
                to: 100
                value: 50
                showZeroMark: false
            }

            Caption { text: qsTr("Fade In (sec)") }
            RecessedTextInput {
                id: fadeInInput
                Layout.alignment: Qt.AlignLeft
                Layout.preferredWidth: root.prefColumnWidth / 2
            }

            Caption { text: qsTr("Fade Out (sec)") }
            RecessedTextInput {
                id: fadeOutInput
                Layout.alignment: Qt.AlignLeft
                Layout.preferredWidth: root.prefColumnWidth / 2
            }

            CustomCheckbox {
                id: loopCheckbox
                Layout.columnSpan: 2
                Layout.alignment: Qt.AlignLeft
                checkboxTextStr: "Loop"
            }
        }

        StandardEditButtons {
            id: editButtons
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 5
            onOkayClicked: root.confirm()
            onCancelClicked: root.close()
        }

        EventIdLabel {
            visible: !root.usesCustomAudioFile
            value: root.eventId
        }
    }
}
