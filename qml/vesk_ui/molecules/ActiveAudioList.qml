import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.veskworks.vesk_ui

// Scrolling list of a host's audio sources; rows ask the model to play and stop.
Item {
    id: root

    property alias model: activeAudioList.model
    property Item background: defaultBackground
    property Component delegate: defaultDelegate
    property QtObject theme: defaultTheme

    signal setPosition(int playerId, real position)

    width: 200
    height: 300

    VeskTheme { id: defaultTheme }

    Rectangle {
        id: defaultBackground
        anchors.fill: parent
        color: root.theme.default_bg_color
    }

    Component {
        id: defaultDelegate

        ActiveAudioDelegate {
            height: 40
            width: activeAudioList.width - (scrollBar.visible ? scrollBar.width : 0)
            theme: root.theme
            onPlayTrack: (playerId) => root.model.playTrack(playerId)
            onStopTrack: (playerId, isUrgent) => root.model.stopTrack(playerId, isUrgent)
            onSetPosition: (playerId, position) => root.setPosition(playerId, position)
        }
    }

    ColumnLayout {
        anchors.fill: parent

        ListView {
            id: activeAudioList
            objectName: "activeAudioList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 5
            clip: true
            delegate: root.delegate

            ScrollBar.vertical: CustomScrollBar { id: scrollBar }
        }
    }
}
