import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// The audio output device the player sounds through. The owner fills the device list, the index
// and the volume, and reads the index and the linear volume when "okay" is emitted. The volume
// only passes through: its row is hidden, and it is kept apart from the slider so that a value
// beyond the slider's range comes back unchanged.
Window {
    id: root

    property alias outputDeviceModel: deviceBox.model
    property alias outputDeviceIndex: deviceBox.currentIndex
    readonly property alias outputDeviceValue: deviceBox.currentValue
    // The slider's position exp(dB / 25).
    property real outputVolume: 1.0
    readonly property real outputVolumeLinear: Math.pow(10, 25 * Math.log(outputVolume) / 20)

    signal okay()

    function decibels(position) {
        return 25 * Math.log(position)
    }

    title: qsTr("Audio Manager")
    visible: false
    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    color: theme.default_bg_color
    width: 360
    minimumWidth: width
    maximumWidth: width
    height: content.implicitHeight + 2 * 16
    minimumHeight: height
    maximumHeight: height

    onVisibleChanged: {
        if (visible)
            deviceBox.comboControl.forceActiveFocus()
    }

    VeskTheme { id: theme }

    Shortcut {
        sequence: "Escape"
        onActivated: root.close()
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        Text {
            text: qsTr("Audio Output")
            font: theme.heavy_label
            color: theme.light_text_color
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: settingsGrid.implicitHeight + 2 * 16
            color: Qt.lighter(theme.default_bg_color, 1.25)
            radius: 3

            GridLayout {
                id: settingsGrid
                anchors.fill: parent
                anchors.margins: 16
                columns: 2
                rowSpacing: 16
                columnSpacing: 10

                Text {
                    id: deviceLabel
                    text: qsTr("Device")
                    font: theme.default_font
                    color: theme.default_text_color
                }
                CustomComboBox {
                    id: deviceBox
                    objectName: "outputDeviceComboBox"
                    Layout.fillWidth: true
                    onEnterPressed: root.okay()
                }

                // The note stands under the device box.
                Item {}
                // A fixed width, so its wrapped height, and the window's, are known before a window
                // manager sizes the window.
                Text {
                    width: root.width - 2 * 16 - 2 * 16 - deviceLabel.implicitWidth - settingsGrid.columnSpacing
                    Layout.preferredWidth: width
                    text: qsTr("• Bluetooth devices are not supported\n• Adding or removing an audio device while the application is running may cause stability issues")
                    font: theme.small_font
                    color: theme.dim_text_color
                    wrapMode: Text.WordWrap
                }

                Text {
                    visible: false
                    text: qsTr("Volume")
                    font: theme.default_font
                    color: theme.default_text_color
                }
                VeskCustomSlider {
                    id: volumeSlider
                    objectName: "outputVolumeSlider"
                    visible: false
                    Layout.fillWidth: true
                    from: 0.04076220398
                    to: 1.0
                    sliderStep: 0.01
                    zeroMark: 0.7866278611
                    value: root.outputVolume
                    customDisplayFunction: (position) => root.decibels(position).toFixed(3)
                    customInvertFunction: (text) => Math.exp(parseFloat(text) / 25)
                    onMoved: root.outputVolume = value

                    VeskLazyToolTip {
                        visible: volumeSlider.hovered || volumeSlider.pressed
                        delay: 500
                        text: qsTr("Value: ") + root.decibels(volumeSlider.value).toFixed(1) + " dB"
                    }
                }
            }
        }

        StandardEditButtons {
            objectName: "editButtons"
            Layout.fillWidth: true
            onOkayClicked: root.okay()
            onCancelClicked: root.close()
        }
    }
}
