import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import "SfxValues.js" as SfxValues

// Creates or edits one sound-effect instance; OK hands the values to the host and hides.
EditTool {
    id: root

    property alias outputPathsModel: outputPathInput.model
    property alias outputPath: outputPathInput.currentValue
    property alias outputPathIndex: outputPathInput.currentIndex
    property alias effectId: effectInput.currentValue
    property alias effectIdIndex: effectInput.currentIndex
    property alias effectText: effectInput.displayText
    property alias effectModel: effectInput.model
    property alias name: nameInput.text
    property alias volume: volumeSlider.value
    property alias reverb: reverbSlider.value
    property alias pan: panSlider.value
    property alias fadeIn: fadeInInput.text
    property alias fadeOut: fadeOutInput.text
    property alias loop: loopCheckbox.checked
    property bool isNameDirty: false
    property int prefColumnWidth: 200

    // What the user last typed as the name.
    property string typedName: ""

    signal createRequest(string name, string outputPath, int outputPathIndex, string effectId, int effectIdIndex,
                         real volume, real pan, int reverb, int fadeIn, int fadeOut, int repeats)
    signal changeRequest(string name, string outputPath, int outputPathIndex, string effectId, int effectIdIndex,
                         real volume, real pan, int reverb, int fadeIn, int fadeOut, int repeats)
    signal toolClosing()

    width: mainColumn.implicitWidth + 50
    height: mainColumn.implicitHeight + 50
    flags: Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    title: (isEdit ? qsTr("Edit ") : qsTr("Create ")) + qsTr("Instance")
    modality: Qt.ApplicationModal

    function setOutputPathIndexFromName(name) {
        outputPathIndex = outputPathInput.indexOfValue(name)
    }

    function textOf(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function confirm() {
        const request = isEdit ? changeRequest : createRequest
        request(nameInput.text, textOf(outputPathInput.currentValue), outputPathInput.currentIndex,
                textOf(effectInput.currentValue), effectInput.currentIndex, SfxValues.linearGain(volumeSlider.value),
                panSlider.value, Math.trunc(reverbSlider.value), SfxValues.fadeMilliseconds(fadeInInput.text),
                SfxValues.fadeMilliseconds(fadeOutInput.text), loopCheckbox.checked ? -1 : 0)
        visible = false
        toolClosing()
    }

    function cancel() {
        visible = false
        toolClosing()
    }

    onWindowClosing: {
        isNameDirty = false
        toolClosing()
    }

    ColumnLayout {
        id: mainColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 25
        spacing: 15
        focus: true

        Keys.onEscapePressed: editButtons.cancelClicked()
        Keys.onReturnPressed: editButtons.okayClicked()

        GridLayout {
            columns: 2
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignLeft

            Text {
                text: qsTr("Name")
                font: theme.default_font
                color: theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            RecessedTextInput {
                id: nameInput
                objectName: "nameInput"
                Layout.preferredWidth: root.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                text: root.isNameDirty ? root.typedName : effectInput.displayText
                onTextEdited: {
                    root.typedName = text
                    root.isNameDirty = true
                }
            }

            Text {
                text: qsTr("Output Path")
                font: theme.default_font
                color: theme.default_text_color
                Layout.alignment: Qt.AlignLeft
                visible: false
            }
            CustomComboBox {
                id: outputPathInput
                Layout.preferredWidth: root.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                textRole: "path_name"
                valueRole: "path_id"
                visible: false
            }

            Text {
                text: qsTr("Source File")
                font: theme.default_font
                color: theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            CustomComboBox {
                id: effectInput
                objectName: "effectInput"
                Layout.preferredWidth: root.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                textRole: "displayname"
                valueRole: "sfxid"
            }

            Text {
                text: qsTr("Volume")
                font: theme.default_font
                color: theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            VeskCustomSlider {
                id: volumeSlider
                objectName: "volumeSlider"
                Layout.preferredWidth: root.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                from: 0.04076220398
                to: 1.0
                sliderStep: 0.01
                zeroMark: 0.7866278611
                customDisplayFunction: (number) => SfxValues.decibels(number).toFixed(3)
                customInvertFunction: (text) => Math.exp(parseFloat(text) / 25)

                VeskLazyToolTip {
                    objectName: "volumeToolTip"
                    visible: volumeSlider.hovered || volumeSlider.activeFocus
                    delay: 500
                    text: "Value: " + SfxValues.decibels(volumeSlider.value).toFixed(1) + " dB"
                }
            }

            Text {
                text: qsTr("Pan")
                font: theme.default_font
                color: theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            VeskCustomSlider {
                id: panSlider
                Layout.preferredWidth: root.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                from: 0
                to: 100
                value: 50
                zeroMark: 50

                VeskLazyToolTip {
                    objectName: "panToolTip"
                    visible: panSlider.hovered || panSlider.activeFocus
                    delay: 500
                    text: "Value: " + panSlider.value.toFixed(2)
                }
            }

            Text {
                text: qsTr("Reverb")
                font: theme.default_font
                color: theme.default_text_color
                Layout.alignment: Qt.AlignLeft
                visible: false
            }
            VeskCustomSlider {
                id: reverbSlider
                Layout.preferredWidth: root.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                from: 0
                to: 100
                value: 50
                showZeroMark: false
                visible: false
            }

            Text {
                text: qsTr("Fade In (sec)")
                font: theme.default_font
                color: theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            RecessedTextInput {
                id: fadeInInput
                objectName: "fadeInInput"
                Layout.preferredWidth: root.prefColumnWidth / 2
                Layout.alignment: Qt.AlignLeft
            }

            Text {
                text: qsTr("Fade Out (sec)")
                font: theme.default_font
                color: theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            RecessedTextInput {
                id: fadeOutInput
                Layout.preferredWidth: root.prefColumnWidth / 2
                Layout.alignment: Qt.AlignLeft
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
            objectName: "editButtons"
            Layout.alignment: Qt.AlignHCenter
            onOkayClicked: root.confirm()
            onCancelClicked: root.cancel()
        }

        EventIdLabel {
            value: root.eventId
        }
    }
}
