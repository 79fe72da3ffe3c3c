import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The transport's buttons. The window sets their states from the player's reports; a press only
// emits its signal.
Item {
    id: control

    property alias pauseEnabled: pauseButton.enabled
    property alias pauseToggled: pauseButton.toggled
    property alias stopToggled: stopButton.toggled
    property alias fadeEnabled: fadeButton.enabled
    property alias fadeToggled: fadeButton.toggled
    property bool highlightContinueButton: false
    property bool showFade: true

    signal play()
    signal stop()
    signal pause()
    signal fade(int fadeTimeMs)
    signal continueFlow()
    signal nextSong()
    signal prevSong()

    implicitWidth: row.implicitWidth
    implicitHeight: 52

    VeskTheme { id: theme }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 15

        BubbleButtonBar {
            BubbleButton {
                objectName: "prevButton"
                text: "Prev"
                imageSource: "qrc:/images/previous.svg"
                toolTip.text: "Select previous song in playlist"
                onClicked: control.prevSong()
            }

            BubbleButton {
                objectName: "nextButton"
                text: "Next"
                imageSource: "qrc:/images/next.svg"
                toolTip.text: "Select next song in playlist"
                onClicked: control.nextSong()
            }

            BubbleButton {
                id: stopButton
                objectName: "stopButton"
                text: "Stop"
                imageSource: "qrc:/images/stop2.svg"
                toolTip.text: "Stop playback; Play continues from here"
                onClicked: control.stop()
            }

            BubbleButton {
                objectName: "playButton"
                text: "Play"
                imageSource: "qrc:/images/play.svg"
                toolTip.text: "Play selected song from playlist / resume playback in timeline"
                onClicked: control.play()
            }

            BubbleButton {
                id: pauseButton
                objectName: "pauseButton"
                text: "Pause"
                imageSource: "qrc:/images/pause.svg"
                checkable: true
                colorToggledOn: true
                enabled: false
                toolTip.text: "Pause playback and playhead in timeline"
                onClicked: control.pause()
            }

            BubbleButton {
                objectName: "exitVampButton"
                text: "Exit Vamp"
                imageSource: "qrc:/images/exit-vamp.svg"
                checkable: true
                colorToggledOn: true
                radiant: control.highlightContinueButton
                toggled: control.highlightContinueButton
                toolTip.text: "(1) Resume playback after Caesura (2) Jump to end of Skip (3) Exit a Vamp"
                onClicked: control.continueFlow()
            }
        }

        BubbleButtonBar {
            visible: control.showFade

            BubbleButton {
                id: fadeButton
                objectName: "fadeButton"
                text: "Fade"
                imageSource: "qrc:/images/fade.svg"
                enabled: false
                showDownChevron: true
                toolTip.text: "Fade Out Current Song and Move to Next Song (hold for timing options)"
                onClicked: control.fade(3000)
                onPressAndHold: fadeTimes.popup()
            }
        }

        Item { Layout.fillWidth: true }
    }

    CustomContextMenu {
        id: fadeTimes
        objectName: "fadeTimesMenu"

        Action { text: "1 second"; onTriggered: control.fade(1000) }
        Action { text: "3 seconds"; onTriggered: control.fade(3000) }
        Action { text: "5 seconds"; onTriggered: control.fade(5000) }
        Action { text: "7 seconds"; onTriggered: control.fade(7000) }
    }
}
