import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import com.veskworks.vesk_ui

// One audio source of a host's player: pin, name, played portion with click-to-seek,
// elapsed and total time, play / stop. Writes isPinned and progress back to its model row.
Item {
    id: root

    required property var model

    property Item background: audioBackground
    property QtObject theme: defaultTheme

    readonly property string keepIcon: "qrc:/images/keep.svg"
    readonly property string keepOffIcon: "qrc:/images/keep_off.svg"

    signal playTrack(int playerId)
    signal stopTrack(int playerId, bool isUrgent)
    signal setPosition(int playerId, real position)

    function formatTime(time) {
        const minutes = Math.floor(time / 60)
        const seconds = Math.floor(time % 60)
        return minutes + ":" + (seconds < 10 ? "0" + seconds : seconds)
    }

    function toggleIsPlaying() {
        if (model.isPlaying)
            stopTrack(model.id, false)
        else
            playTrack(model.id)
    }

    // Very near either end counts as the end itself.
    function seekFraction(x) {
        const fraction = x / audioBackground.width
        const seconds = fraction * model.duration
        if (seconds < 1)
            return 0
        if (model.duration - seconds < 1)
            return 1
        return fraction
    }

    VeskTheme { id: defaultTheme }

    Rectangle {
        id: pinButton
        objectName: "pinButton"
        anchors.left: parent.left
        anchors.top: parent.top
        width: 48
        height: 48
        color: "transparent"

        Image {
            id: pinIcon
            objectName: "pinIcon"
            anchors.centerIn: parent
            width: 20
            height: 20
            sourceSize.width: 20
            sourceSize.height: 20
            fillMode: Image.PreserveAspectFit
            source: root.keepIcon
        }

        // Grey while unpinned; the icon's own colour while pinned.
        ColorOverlay {
            id: colorOverlay
            objectName: "colorOverlay"
            anchors.fill: pinIcon
            source: pinIcon
            color: "#5a5a5a"
            visible: !root.model.isPinned
        }

        MouseArea {
            id: pinMouseArea
            anchors.fill: parent
            hoverEnabled: true
            onEntered: {
                if (root.model.isPinned)
                    pinIcon.source = root.keepOffIcon
            }
            onExited: pinIcon.source = root.keepIcon
            onClicked: {
                root.model.isPinned = !root.model.isPinned
                if (String(pinIcon.source) === root.keepOffIcon)
                    pinIcon.source = root.keepIcon
            }
        }
    }

    Rectangle {
        id: audioBackground
        objectName: "audioBackground"
        anchors.left: pinButton.right
        anchors.right: playButtonContainer.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: "transparent"

        Rectangle {
            id: playedPortion
            anchors.left: parent.left
            height: parent.height
            width: root.model.progress * parent.width
            color: "#10FFFFFF"
        }

        ColumnLayout {
            id: labelContainer
            anchors.fill: parent
            anchors.margins: 5
            spacing: 5

            Text {
                id: displayName
                objectName: "displayName"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignBottom | Qt.AlignHCenter
                color: root.theme.light_text_color
                font.pixelSize: root.theme.default_font.pixelSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: root.model.name === "" || root.model.name === undefined ? "Name not set" : root.model.name
            }

            Text {
                id: timeDisplay
                objectName: "timeDisplay"
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignBottom | Qt.AlignHCenter
                color: root.theme.default_text_color
                font.pixelSize: root.theme.small_font.pixelSize
                verticalAlignment: Text.AlignVCenter
                text: root.model.duration > 0
                      ? root.formatTime(root.model.progress * root.model.duration) + " / " + root.formatTime(root.model.duration)
                      : "0:00 / 0:00"
            }
        }

        MouseArea {
            id: seekMouseArea
            anchors.fill: parent
            onClicked: (mouse) => {
                if (!(root.model.duration > 0))
                    return
                const position = root.seekFraction(mouse.x)
                root.model.progress = position
                root.setPosition(root.model.id, position)
            }
        }
    }

    Rectangle {
        id: playButtonContainer
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        color: "transparent"

        SfxPlayButton {
            id: playButton
            objectName: "playButton"
            anchors.centerIn: parent
            width: 28
            height: 28
            playing: root.model.isPlaying
            buttonManagesState: false

            MouseArea {
                anchors.fill: parent
                onClicked: root.toggleIsPlaying()
            }
        }
    }
}
