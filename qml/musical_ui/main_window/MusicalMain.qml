import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The main window: menu and mode tabs, the transport bar, the status banner and the corner logo
// above the music-edit page (timeline and edit panel) or the score. It forwards its children's
// signals and keeps the transport buttons in step with the player; the controller decides the rest.
// It never closes by itself: a close request reaches the controller, and the launcher closes it.
ApplicationWindow {
    id: window

    property alias statusBannerControl: statusBanner
    property alias key: statusBanner.key
    property alias tempo: statusBanner.tempo
    property alias meter: statusBanner.meter
    property alias transpose: statusBanner.transpose
    property alias tempoScale: statusBanner.tempoScale
    property alias beat: statusBanner.beat
    property alias measure: statusBanner.measure
    property alias songTitle: statusBanner.songTitle
    property alias flowControlLabel: statusBanner.flowControlLabel
    property alias flowControlValue: statusBanner.flowControlValue
    property alias flowControlBackgroundColor: statusBanner.flowControlBackgroundColor
    property alias volumeLevelPercent: statusBanner.volumeLevelPercent
    property alias highlightContinueButton: playControl.highlightContinueButton
    property alias mixerControl: editPanel.mixerControl
    property alias aboutWindow: responsiveMenu.aboutWindow
    property alias menu: responsiveMenu
    property url albumArtImageUrl: ""
    property alias albumArtImageControl: statusBanner.albumArtImage
    property alias showAlbumArtImage: statusBanner.showAlbumArtImage
    property alias cornerLogoSource: cornerLogo.source
    property alias editPanelControl: editPanel
    property alias timelineControl: timelinePanel.timelineControl
    property alias timelineEditControl: timelinePanel
    property alias scoreControl: scoreView
    property int marginSize: 15
    property bool oscEnable: true
    property bool showFade: true
    property bool showScore: false
    property bool showMixer: false

    signal play()
    signal stop()
    signal pause()
    signal fade(int fadeTimeMs)
    signal continueFlow()
    signal nextSong()
    signal prevSong()
    signal jumpToBar(string barNum)
    signal changelogManagerOpened()
    signal outputPathsOpened()
    signal getLatestLogClicked()
    signal caesuraButtonPressed(int start)
    signal markerButtonPressed(int start)
    signal oscButtonPressed(int start)
    signal skipButtonPressed(int start, int end)
    signal vampButtonPressed(int start, int end)
    signal cutButtonPressed(int start, int end)
    signal transposeButtonPressed(int start, int end)
    signal tempoButtonPressed(int start, int end)
    signal repeatButtonPressed(int start, int end)
    signal clickButtonPressed(int start, int end)

    // Driven by the controller's playback signals.
    signal playStarted()
    signal stopped()
    signal paused()
    signal fading()
    signal jumpToBarResult(bool success)
    signal setAdminPermission(bool admin)

    function startJumpToBar() {
        jumpToBarPopup.open()
    }

    function getSelectionStart() {
        const timeline = window.timelineControl
        return timeline.calculateScaledPosition(timeline.selectionStart * timeline.viewScale)
    }

    function getSelectionEnd() {
        const timeline = window.timelineControl
        return timeline.calculateScaledPosition(timeline.selectionEnd * timeline.viewScale)
    }

    function setSelectionStart(tickValue) {
        window.timelineControl.selectionStart = tickValue / 25
    }

    function setSelectionEnd(tickValue) {
        window.timelineControl.selectionEnd = tickValue / 25
        window.timelineControl.selectionActive = true
    }

    // Tick of the playhead, or of the selection's ends while a range is selected.
    function editStart() {
        const timeline = window.timelineControl
        return timeline.selectionActive ? getSelectionStart()
                                        : timeline.calculateScaledPosition(timeline.playheadItem.x)
    }

    function editEnd() {
        const timeline = window.timelineControl
        return timeline.selectionActive ? getSelectionEnd()
                                        : timeline.calculateScaledPosition(timeline.playheadItem.x)
    }

    minimumWidth: 1366
    minimumHeight: 768
    width: 1366
    height: 768
    visible: true
    color: theme.default_bg_color

    onClosing: function(close) {
        close.accepted = false
    }

    onPlayStarted: {
        playControl.stopToggled = true
        playControl.pauseEnabled = true
        playControl.pauseToggled = false
        playControl.fadeEnabled = true
    }
    onStopped: {
        playControl.stopToggled = false
        playControl.pauseToggled = false
        playControl.pauseEnabled = false
        playControl.fadeEnabled = false
    }
    onPaused: {
        playControl.pauseToggled = true
        playControl.fadeEnabled = false
    }
    onFading: {
        playControl.stopToggled = true
        playControl.pauseEnabled = true
        playControl.pauseToggled = false
        playControl.fadeEnabled = false
    }
    onJumpToBarResult: function(success) {
        jumpToBarPopup.result(success)
    }
    onSetAdminPermission: function(admin) {
        editPanel.setAdminPermission(admin)
        responsiveMenu.setAdminPermission(admin)
    }

    VeskTheme { id: theme }

    // "+", on the keyboard or the keypad, zooms in as the menu's "=" does, wherever the focus is
    // in the window; a text field with the focus takes the key as typing.
    Shortcut {
        sequence: "+"
        context: Qt.WindowShortcut
        onActivated: responsiveMenu.zoomIn()
    }

    ResponsiveMenu {
        id: responsiveMenu
        objectName: "responsiveMenu"
        x: 10
        y: 10
        rootWindow: window
        onJumpToBarStart: window.startJumpToBar()
        onChangelogManagerOpened: window.changelogManagerOpened()
        onOutputPaths: window.outputPathsOpened()
        onGetLatestLogClicked: window.getLatestLogClicked()
    }

    CustomTabBar {
        id: modeTabs
        anchors.left: responsiveMenu.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.top: parent.top
        currentIndex: 0

        ModeTabButton {
            objectName: "musicEditTab"
            text: "Music Edit"
        }
        ModeTabButton {
            objectName: "scoreTab"
            text: "Score"
            visible: window.showScore
            width: visible ? implicitWidth * 1.2 : 0
        }
    }

    ColumnLayout {
        anchors.top: modeTabs.bottom
        anchors.topMargin: 25
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 100
            Layout.leftMargin: window.marginSize
            Layout.rightMargin: window.marginSize
            spacing: 15

            PlayControl {
                id: playControl
                objectName: "playControl"
                Layout.alignment: Qt.AlignLeft | Qt.AlignBottom
                showFade: window.showFade
                onPlay: window.play()
                onStop: window.stop()
                onPause: window.pause()
                onFade: function(fadeTimeMs) { window.fade(fadeTimeMs) }
                onContinueFlow: window.continueFlow()
                onNextSong: window.nextSong()
                onPrevSong: window.prevSong()
            }

            ShowStatusBanner {
                id: statusBanner
                objectName: "statusBanner"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                albumArtImageUrl: window.albumArtImageUrl
                onBarBeatClicked: window.startJumpToBar()
            }

            Image {
                id: cornerLogo
                Layout.preferredHeight: 80
                Layout.preferredWidth: paintedWidth
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                source: "qrc:/images/vesk_flat_logo.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: modeTabs.currentIndex

            ColumnLayout {
                spacing: 0

                TimeLineEditPanel {
                    id: timelinePanel
                    objectName: "timelinePanel"

                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                }

                EditPanel {
                    id: editPanel
                    objectName: "editPanel"

                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    oscEnable: window.oscEnable
                    showMixer: window.showMixer

                    onCaesuraButtonPressed: window.caesuraButtonPressed(window.editStart())
                    onMarkerButtonPressed: window.markerButtonPressed(window.editStart())
                    onOscButtonPressed: window.oscButtonPressed(window.editStart())
                    onSkipButtonPressed: window.skipButtonPressed(window.editStart(), window.editEnd())
                    onVampButtonPressed: window.vampButtonPressed(window.editStart(), window.editEnd())
                    onCutButtonPressed: window.cutButtonPressed(window.editStart(), window.editEnd())
                    onTransposeButtonPressed: window.transposeButtonPressed(window.editStart(), window.editEnd())
                    onTempoButtonPressed: window.tempoButtonPressed(window.editStart(), window.editEnd())
                    onRepeatButtonPressed: window.repeatButtonPressed(window.editStart(), window.editEnd())
                    onClickButtonPressed: window.clickButtonPressed(window.editStart(), window.editEnd())
                }
            }

            ScoreView {
                id: scoreView
                objectName: "scoreView"
            }
        }
    }

    JumpToBar {
        id: jumpToBarPopup
        objectName: "jumpToBar"
        onOk: window.jumpToBar(barNum)
    }
}
