import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The mixer panel: the click volume with "Reset Mixer" (and, when shown, tempo scale and
// transposition) above one section per row of `mixerModel`. The mixer controller sets the model
// and the click slider and receives the signals; a section's switches are written to the model.
Item {
    id: mixerView

    property var mixerModel: null
    property bool showTempoScale: false
    property bool showTranspose: false
    property bool showClickVolume: true
    property double prevTempoScale: 1.0
    property int prevTranspose: 0
    property alias clickVolumeControlValueScaledDb: clickVolumeSlider.value
    property double minClickVolumeDB: -15.0

    signal clickVolumeSet(double valueDB)
    signal tempoScaleSet(double value)
    signal transposeSet(double value)
    signal resetMixerClicked()

    VeskTheme { id: theme }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * column.margins
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CustomScrollBar {}

        ColumnLayout {
            id: column

            readonly property int margins: 7

            x: margins
            y: margins
            width: flickable.width - 2 * margins - 20
            spacing: 10

            MixerSection {
                Layout.fillWidth: true
                title: mixerView.showTempoScale || mixerView.showTranspose ? "General Settings" : ""

                GridLayout {
                    width: parent.width
                    columns: 3
                    columnSpacing: 5
                    rowSpacing: 6

                    Text {
                        visible: mixerView.showClickVolume
                        Layout.leftMargin: 5
                        text: "Click Volume"
                        font: theme.default_font
                        color: theme.light_text_color

                        MouseArea {
                            id: clickLabelHover
                            anchors.fill: parent
                            hoverEnabled: true
                        }

                        VeskLazyToolTip {
                            visible: clickLabelHover.containsMouse
                            delay: 500
                            text: "Click volume cannot be muted"
                        }
                    }

                    VeskCustomVolumeSlider {
                        id: clickVolumeSlider
                        objectName: "clickVolumeSlider"
                        visible: mixerView.showClickVolume
                        Layout.preferredWidth: 160
                        from: Math.exp(mixerView.minClickVolumeDB / 25)
                        value: 1.0
                        onMoved: mixerView.clickVolumeSet(25 * Math.log(value))
                    }

                    RowLayout {
                        visible: mixerView.showClickVolume
                        spacing: 5

                        Text {
                            objectName: "clickVolumeText"
                            Layout.preferredWidth: 48
                            text: (25 * Math.log(clickVolumeSlider.value)).toFixed(1) + " dB"
                            font: theme.default_font
                            color: theme.light_text_color
                        }

                        FlatButton {
                            objectName: "resetMixerButton"
                            text: "Reset Mixer"
                            onClicked: mixerView.resetMixerClicked()
                        }
                    }

                    Text {
                        visible: mixerView.showTempoScale
                        Layout.leftMargin: 5
                        text: "Tempo Scale"
                        font: theme.default_font
                        color: theme.light_text_color
                    }

                    VeskCustomSlider {
                        id: tempoScaleSlider
                        objectName: "tempoScaleSlider"
                        visible: mixerView.showTempoScale
                        Layout.preferredWidth: 160
                        from: -50
                        to: 50
                        sliderStep: 1
                        stepSize: 1
                        zeroMark: 0
                        value: 0
                        onMoved: {
                            if (value !== mixerView.prevTempoScale) {
                                mixerView.tempoScaleSet(value)
                                mixerView.prevTempoScale = value
                            }
                        }
                    }

                    Text {
                        visible: mixerView.showTempoScale
                        text: (tempoScaleSlider.value >= 0 ? "+" : "") + tempoScaleSlider.value.toFixed(0) + "%"
                        font: theme.default_font
                        color: theme.light_text_color
                    }

                    Text {
                        visible: mixerView.showTranspose
                        Layout.leftMargin: 5
                        text: "Transpose"
                        font: theme.default_font
                        color: theme.light_text_color
                    }

                    VeskCustomSlider {
                        id: transposeSlider
                        objectName: "transposeSlider"
                        visible: mixerView.showTranspose
                        Layout.preferredWidth: 160
                        from: -6
                        to: 6
                        sliderStep: 1
                        stepSize: 1
                        zeroMark: 0
                        value: 0
                        onMoved: {
                            if (value !== mixerView.prevTranspose) {
                                mixerView.transposeSet(value)
                                mixerView.prevTranspose = value
                            }
                        }
                    }

                    Text {
                        visible: mixerView.showTranspose
                        text: (transposeSlider.value >= 0 ? "+" : "") + transposeSlider.value.toFixed(0)
                        font: theme.default_font
                        color: theme.light_text_color
                    }
                }
            }

            Repeater {
                model: mixerView.mixerModel

                delegate: MixerSectionInstruments {
                    required property var model

                    Layout.fillWidth: true
                    title: model.name
                    tooltip: model.tooltip
                    tracksModel: model.tracksModel
                    isMuted: model.isMuted
                    isSolo: model.isSolo

                    onMuteClicked: model.isMuted = !model.isMuted
                    onSoloClicked: model.isSolo = !model.isSolo
                }
            }
        }
    }
}
