import QtQuick
import QtQuick.Layouts
import com.veskworks.vesk_ui

// One track of a mixer section: mute and solo, name, instrument, pan and volume. It shows what
// it is given and reports the user's changes; the section writes them to its model.
RowLayout {
    id: track

    property string trackName: ""
    property bool isMuted: false
    property bool isSolo: false
    property bool enableMute: true
    property bool enableSolo: true
    property var instrumentModel: null
    property int instrument: 0
    property real pan: 0.0
    property real volumeScaledDb: 1.0

    signal instrumentSet(int instrumentValue)
    signal muteClicked()
    signal panSet(double value)
    signal soloClicked()
    signal volumeSet(double value)

    // Selects the entry that stands for the track's instrument.
    function selectInstrument() {
        instrumentBox.currentIndex = instrumentBox.indexOfValue(track.instrument)
    }

    spacing: 5

    VeskTheme { id: theme }

    Row {
        Layout.preferredWidth: 45
        spacing: 4

        OutlineButton {
            objectName: "trackMuteButton"
            text: "M"
            checked: track.isMuted
            enabled: track.enableMute
            toolTipText: "Mute Track"
            onClicked: track.muteClicked()
        }

        OutlineButton {
            objectName: "trackSoloButton"
            text: "S"
            controlColor: "#D3AF37"
            checked: track.isSolo
            enabled: track.enableSolo
            toolTipText: "Solo Track"
            onClicked: track.soloClicked()
        }
    }

    Text {
        id: nameText
        Layout.preferredWidth: 100
        Layout.fillWidth: true
        text: track.trackName
        font: theme.default_font
        color: "white"
        elide: Text.ElideRight

        MouseArea {
            id: nameHover
            anchors.fill: parent
            hoverEnabled: true
        }

        VeskLazyToolTip {
            visible: nameHover.containsMouse && nameText.truncated
            delay: 500
            text: track.trackName
        }
    }

    CustomComboBox {
        id: instrumentBox
        objectName: "instrumentComboBox"
        Layout.preferredWidth: 100
        Layout.fillWidth: true
        model: track.instrumentModel
        textRole: "displayname"
        valueRole: "value"
        minimumPopupWidth: 220
        font: theme.small_font

        onActivated: (index) => track.instrumentSet(valueAt(index))
        onCurrentIndexChanged: {
            if (isCompleted && currentIndex >= 0 && valueAt(currentIndex) !== track.instrument)
                track.instrumentSet(valueAt(currentIndex))
        }
    }

    VeskCustomDial {
        objectName: "panDial"
        Layout.preferredWidth: 35
        value: track.pan
        onMoved: track.panSet(value)
    }

    VeskCustomVolumeSlider {
        objectName: "volumeSlider"
        Layout.preferredWidth: 80
        Layout.fillWidth: true
        value: track.volumeScaledDb
        onMoved: track.volumeSet(value)
    }
}
