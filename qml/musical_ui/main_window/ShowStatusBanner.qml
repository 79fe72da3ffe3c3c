import QtQuick
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The player's state at a glance: album art, song and flow control, measure and beat, key,
// transposition, tempo, tempo scale, meter, output level and the MIDI and OSC lamps. The main
// window's status properties are aliases of this banner's.
Item {
    id: banner

    property string songTitle: ""
    property string flowControlLabel: ""
    property string flowControlValue: ""
    property color flowControlBackgroundColor: "#333"
    property string measure: "0000"
    property string beat: "00"
    property string key: "TBD"
    property string transpose: "TBD"
    property string tempo: "TBD"
    property string tempoScale: "TBD"
    property string meter: "TBD"
    property real volumeLevelPercent: 1
    property url albumArtImageUrl: ""
    property alias showAlbumArtImage: albumArtFrame.visible
    property alias albumArtImage: albumArt

    readonly property color panelColor: "#191919"
    readonly property color labelColor: "#959595"
    readonly property int labelSize: 12

    signal barBeatClicked()

    // Each lamp lights for half a second from its latest notice.
    function highlightMidiNotice() {
        midiLamp.color = theme.on_indicator_color
        midiLampTimer.restart()
    }

    function highlightOscNotice() {
        oscLamp.color = theme.on_indicator_color
        oscLampTimer.restart()
    }

    function highlightOscOutgoingNotice() {
        oscLamp.color = "#FFD700"
        oscLampTimer.restart()
    }

    function zeroFilled(text, width) {
        return text.padStart(width, "0")
    }

    implicitWidth: 608
    implicitHeight: 75

    VeskTheme { id: theme }

    Timer {
        id: midiLampTimer
        interval: 500
        onTriggered: midiLamp.color = theme.off_indicator_color
    }

    Timer {
        id: oscLampTimer
        interval: 500
        onTriggered: oscLamp.color = theme.off_indicator_color
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillWidth: true }

        Rectangle {
            id: albumArtFrame
            Layout.preferredWidth: 75
            Layout.preferredHeight: 75
            Layout.rightMargin: 10
            color: banner.panelColor
            visible: false

            Image {
                id: albumArt
                anchors.fill: parent
                source: banner.albumArtImageUrl
                // Decoded at the size shown, not at the artwork's own.
                sourceSize.width: albumArtFrame.Layout.preferredWidth
                sourceSize.height: albumArtFrame.Layout.preferredHeight
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }

            BasicBevel {}
        }

        Rectangle {
            id: songPanel
            Layout.preferredWidth: 175
            Layout.fillHeight: true
            color: banner.panelColor

            Text {
                id: songLabel
                x: 6
                y: 5
                text: "Song:"
                color: banner.labelColor
                font.pixelSize: banner.labelSize
            }

            Text {
                id: songTitleText
                x: 6
                y: 5
                width: songPanel.width - 12
                height: 32
                text: banner.songTitle
                color: "white"
                font.pixelSize: banner.labelSize
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                maximumLineCount: 2
                clip: true
                // The title's first line starts after the label.
                onLineLaidOut: function(line) {
                    if (line.number === 0) {
                        line.x += songLabel.implicitWidth + 5
                        line.width -= songLabel.implicitWidth + 5
                    }
                }

                MouseArea {
                    id: songTitleArea
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                }

                VeskLazyToolTip {
                    text: banner.songTitle
                    delay: 1000
                    timeout: 5000
                    visible: songTitleArea.containsMouse && banner.songTitle !== ""
                }
            }

            ShowBannerValue {
                objectName: "flowControlBadge"
                x: 6
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 5
                padding: 2
                label: banner.flowControlLabel
                value: banner.flowControlValue
                labelColor: "white"
                backgroundColor: banner.flowControlBackgroundColor
                backgroundOpacity: 0.7
            }

            ShowBannerValue { label: "Act:"; visible: false }
            ShowBannerValue { label: "Scene:"; visible: false }

            BasicBevel {}
        }

        Rectangle {
            Layout.preferredWidth: 175
            Layout.fillHeight: true
            color: banner.panelColor

            Row {
                anchors.centerIn: parent
                spacing: 4

                Column {
                    Text {
                        objectName: "measureText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: banner.zeroFilled(banner.measure, 4)
                        color: "white"
                        font.pixelSize: 32

                        MouseArea {
                            anchors.fill: parent
                            onClicked: banner.barBeatClicked()
                        }
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Measure"
                        color: banner.labelColor
                        font.pixelSize: banner.labelSize
                    }
                }

                Text {
                    text: "|"
                    color: banner.labelColor
                    font.pixelSize: 22
                    topPadding: 6
                }

                Column {
                    Text {
                        objectName: "beatText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: banner.zeroFilled(banner.beat, 2)
                        color: "white"
                        font.pixelSize: 32

                        MouseArea {
                            anchors.fill: parent
                            onClicked: banner.barBeatClicked()
                        }
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Beat"
                        color: banner.labelColor
                        font.pixelSize: banner.labelSize
                    }
                }
            }

            BasicBevel {}
        }

        Rectangle {
            Layout.preferredWidth: 280
            Layout.fillHeight: true
            color: banner.panelColor

            GridLayout {
                anchors.fill: parent
                anchors.margins: 6
                columns: 2
                rowSpacing: 2
                columnSpacing: 8

                ShowBannerValue { label: "Key:"; value: banner.key }
                ShowBannerValue { label: "Transpose:"; value: banner.transpose }
                ShowBannerValue { label: "Tempo:"; value: banner.tempo }
                ShowBannerValue { label: "Tempo Scale:"; value: banner.tempoScale }
                ShowBannerValue { label: "Meter:"; value: banner.meter }

                VolumeIndicatorSegmented {
                    Layout.fillWidth: true
                    segments: 10
                    value: banner.volumeLevelPercent
                }
            }

            BasicBevel {}
        }

        Rectangle {
            Layout.preferredWidth: 33
            Layout.fillHeight: true
            color: banner.panelColor

            Column {
                anchors.centerIn: parent
                spacing: 6

                Text {
                    id: midiLamp
                    objectName: "midiLamp"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "MIDI"
                    font.pixelSize: 8
                    color: theme.off_indicator_color
                }

                Text {
                    id: oscLamp
                    objectName: "oscLamp"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "OSC"
                    font.pixelSize: 8
                    color: theme.off_indicator_color
                }
            }

            BasicBevel {}
        }

        Item { Layout.fillWidth: true }
    }
}
