import QtQuick
import QtQuick.Layouts
import com.veskworks.vesk_ui

// A mixer section of tracks with mute and solo switches for the whole group. A track's change
// is written to its row of the section's tracks model.
MixerSection {
    id: section

    property var tracksModel: null
    property bool isMuted: false
    property bool isSolo: false

    signal muteClicked()
    signal soloClicked()

    preTitle: [
        OutlineButton {
            objectName: "sectionMuteButton"
            text: "M"
            controlColor: "#26a5de"
            checkedFillColor: controlColor
            checkedFontColor: theme.default_bg_color
            checked: section.isMuted
            toolTipText: "Mute entire group"
            onClicked: section.muteClicked()
        },
        OutlineButton {
            objectName: "sectionSoloButton"
            text: "S"
            controlColor: "#D3AF37"
            checkedFillColor: controlColor
            checkedFontColor: theme.default_bg_color
            checked: section.isSolo
            toolTipText: "Solo entire group"
            onClicked: section.soloClicked()
        }
    ]

    VeskTheme { id: theme }

    ColumnLayout {
        width: parent.width
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 5
            Layout.rightMargin: 5
            Layout.topMargin: 4
            spacing: 5

            Repeater {
                model: [
                    { title: "State", width: 45, fill: false },
                    { title: "Track Name", width: 100, fill: true },
                    { title: "Instrument", width: 100, fill: true },
                    { title: "Pan", width: 35, fill: false },
                    { title: "Volume", width: 80, fill: true }
                ]

                delegate: Text {
                    required property var modelData

                    Layout.preferredWidth: modelData.width
                    Layout.fillWidth: modelData.fill
                    text: modelData.title
                    font: theme.small_font
                    color: theme.default_text_header_color
                    elide: Text.ElideRight
                }
            }
        }

        Repeater {
            model: section.tracksModel

            delegate: MixerTrack {
                required property var model

                Layout.fillWidth: true
                Layout.leftMargin: 5
                Layout.rightMargin: 5
                Layout.bottomMargin: 4
                trackName: model.name
                isMuted: model.isMuted
                isSolo: model.isSolo
                enableMute: model.enableMute
                enableSolo: model.enableSolo
                instrumentModel: model.instrumentModel
                instrument: model.instrument
                pan: model.pan
                volumeScaledDb: model.volumeScaledDb

                onMuteClicked: model.isMuted = !model.isMuted
                onSoloClicked: model.isSolo = !model.isSolo
                onPanSet: (value) => model.pan = value
                onVolumeSet: (value) => model.volumeScaledDb = value
                onInstrumentSet: (instrumentValue) => model.instrument = instrumentValue
                Component.onCompleted: selectInstrument()
            }
        }
    }
}
