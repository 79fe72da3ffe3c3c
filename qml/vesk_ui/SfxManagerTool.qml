import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window

// Sound-effect sources on the left, their instances on the right. Every action is a
// request to the host, which owns both models; the page only tracks what it has started.
Window {
    id: root

    property alias availableSoundEffectsModel: availableSoundEffectsListView.model
    property alias soundEffectInstancesModel: soundEffectInstancesListView.model
    property string selectedSfxEffectId: ""
    property string selectedSfxInstanceEventId: ""
    property var playing: []

    signal playSfx(string eventId)
    signal stopSfx(string eventId)
    signal resetSfxButton(string eventId)
    signal sfxFinished(string eventId)
    signal soundEffectSelected(var index)
    signal playStateUpdated()
    signal playStateUpdatedExternally(string eventId)
    signal addSoundEffectInstanceClicked(string effectId)
    signal editSoundEffectInstanceClicked(string eventId)
    signal deleteSoundEffectInstanceClicked(string eventId)
    signal requestClose()

    visible: true
    minimumWidth: 640
    width: 800
    minimumHeight: 480
    height: 600
    title: "SFX Manager"

    function playingContains(eventId) {
        return playing.some(id => id === eventId)
    }

    function removeFromPlaying(eventId) {
        playing = playing.filter(id => id !== eventId)
        playStateUpdated()
    }

    function addToPlaying(eventId) {
        playing = playing.concat([eventId])
        playStateUpdated()
    }

    function enableModificationButtons() {
        return selectedSfxInstanceEventId !== "" && playing.length === 0
    }

    function enableCreationButton() {
        return playing.length === 0 && availableSoundEffectsListView.count > 0
    }

    // Requests name an id; with none there is nothing to ask for.
    function requestNewInstance() {
        if (selectedSfxEffectId === "")
            return
        addSoundEffectInstanceClicked(selectedSfxEffectId)
        playStateUpdated()
    }

    function requestEdit() {
        if (selectedSfxInstanceEventId === "")
            return
        stopSfx(selectedSfxInstanceEventId)
        editSoundEffectInstanceClicked(selectedSfxInstanceEventId)
        playStateUpdated()
    }

    function requestDelete() {
        if (selectedSfxInstanceEventId === "")
            return
        stopSfx(selectedSfxInstanceEventId)
        deleteSoundEffectInstanceClicked(selectedSfxInstanceEventId)
        selectedSfxInstanceEventId = ""
        playStateUpdated()
    }

    function togglePlaying(eventId) {
        if (playingContains(eventId)) {
            stopSfx(eventId)
            removeFromPlaying(eventId)
        } else {
            playSfx(eventId)
            addToPlaying(eventId)
        }
    }

    // Handled here rather than in a row, so a row out of view still leaves the list.
    onSfxFinished: (eventId) => removeFromPlaying(eventId)
    onClosing: root.requestClose()

    VeskTheme { id: theme }

    Rectangle {
        anchors.fill: parent
        color: theme.dark_background_color
    }

    Item {
        anchors.fill: parent
        focus: true

        ColumnLayout {
            id: container
            anchors.fill: parent
            anchors.margins: 15
            spacing: 0

            Keys.onEscapePressed: root.close()
            Keys.onReturnPressed: root.close()

            RowLayout {
                id: columnLayout
                Layout.fillHeight: true
                Layout.fillWidth: true
                spacing: 10

                ColumnLayout {
                    Layout.fillHeight: true
                    Layout.preferredWidth: root.width * 0.4
                    Layout.alignment: Qt.AlignLeft
                    spacing: 10

                    Text {
                        id: leftColumnHeader
                        Layout.fillWidth: true
                        Layout.preferredHeight: 32
                        text: qsTr("SFX Source Files")
                        font.pixelSize: 16
                        color: theme.light_text_color
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    Rectangle {
                        id: leftColumnBackground
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        color: theme.default_bg_color

                        BasicBevel {}

                        ListView {
                            id: availableSoundEffectsListView
                            objectName: "availableSoundEffectsListView"
                            anchors.fill: parent
                            activeFocusOnTab: true
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true

                            ScrollBar.vertical: CustomScrollBar { id: sourceScrollBar }

                            onCurrentIndexChanged: {
                                if (currentIndex < 0 || !currentItem)
                                    return
                                root.selectedSfxEffectId = currentItem.my_id
                                root.soundEffectSelected(currentIndex)
                                root.selectedSfxInstanceEventId = ""
                                forceActiveFocus()
                            }

                            Keys.onPressed: (event) => {
                                if (event.key === Qt.Key_Tab) {
                                    soundEffectInstancesListView.forceActiveFocus()
                                    event.accepted = true
                                } else if (event.key === Qt.Key_Backtab) {
                                    closeButton.forceActiveFocus()
                                    event.accepted = true
                                } else if (event.key === Qt.Key_Space) {
                                    root.requestNewInstance()
                                    event.accepted = false
                                }
                            }

                            delegate: Rectangle {
                                id: sourceRow

                                required property int index
                                required property string sfxid
                                required property string displayname
                                readonly property string my_id: sfxid

                                width: availableSoundEffectsListView.width - sourceScrollBar.width
                                height: 40
                                color: ListView.isCurrentItem ? Qt.lighter(theme.default_bg_color, 1.3)
                                                              : theme.default_bg_color

                                FocusHighlight {
                                    anchors.fill: parent
                                    visible: sourceRow.ListView.isCurrentItem
                                             && availableSoundEffectsListView.activeFocus
                                }

                                Text {
                                    id: sourceName
                                    x: 10
                                    width: parent.width - 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: sourceRow.displayname
                                    color: "white"
                                    font: theme.default_font
                                    elide: Text.ElideRight

                                    HoverHandler { id: sourceNameHover }

                                    VeskLazyToolTip {
                                        text: sourceRow.displayname
                                        visible: sourceNameHover.hovered && sourceName.truncated
                                        delay: 1000
                                        timeout: 5000
                                    }
                                }

                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: {
                                        availableSoundEffectsListView.currentIndex = sourceRow.index
                                        availableSoundEffectsListView.forceActiveFocus()
                                    }
                                    onDoubleClicked: root.requestNewInstance()
                                }
                            }
                        }

                        Rectangle {
                            anchors.fill: parent
                            color: "transparent"
                            border.width: 2
                            border.color: theme.default_selected_color_intense
                            opacity: 0.7
                            visible: availableSoundEffectsListView.activeFocus
                        }
                    }
                }

                ColumnLayout {
                    id: rightColumn
                    Layout.fillHeight: true
                    Layout.preferredWidth: root.width * 0.6
                    Layout.alignment: Qt.AlignLeft
                    spacing: 10

                    Text {
                        id: rightColumnHeader
                        Layout.fillWidth: true
                        Layout.preferredHeight: 32
                        text: qsTr("Instances")
                        font.pixelSize: 16
                        color: theme.light_text_color
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        color: theme.default_bg_color

                        BasicBevel {}

                        ListView {
                            id: soundEffectInstancesListView
                            objectName: "soundEffectInstancesListView"
                            anchors.fill: parent
                            activeFocusOnTab: true
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true

                            ScrollBar.vertical: CustomScrollBar { id: instanceScrollBar }

                            onCurrentIndexChanged: {
                                root.selectedSfxInstanceEventId = currentItem ? currentItem.delegateEventId : ""
                                root.playStateUpdated()
                            }

                            Keys.onPressed: (event) => {
                                if (event.key === Qt.Key_Space) {
                                    root.requestEdit()
                                    event.accepted = false
                                }
                            }

                            delegate: Rectangle {
                                id: instanceRow

                                required property int index
                                required property string eventId
                                required property string summary
                                required property bool isReady
                                readonly property string delegateEventId: eventId

                                width: soundEffectInstancesListView.width - instanceScrollBar.width
                                height: 40
                                color: ListView.isCurrentItem ? Qt.lighter(theme.default_bg_color, 1.3)
                                                              : theme.default_bg_color

                                FocusHighlight {
                                    anchors.fill: parent
                                    visible: instanceRow.ListView.isCurrentItem
                                             && soundEffectInstancesListView.activeFocus
                                }

                                RowLayout {
                                    anchors.fill: parent
                                    anchors.margins: 5

                                    Text {
                                        text: instanceRow.eventId
                                        color: "gray"
                                        font.pixelSize: 12
                                    }

                                    Text {
                                        id: summaryText
                                        Layout.fillWidth: true
                                        Layout.alignment: Qt.AlignVCenter
                                        text: instanceRow.summary
                                        color: "white"
                                        font: theme.default_font
                                        elide: Text.ElideRight

                                        HoverHandler { id: summaryHover }

                                        VeskLazyToolTip {
                                            text: instanceRow.summary
                                            visible: summaryHover.hovered && summaryText.truncated
                                            delay: 1000
                                            timeout: 5000
                                        }
                                    }

                                    SfxPlayButton {
                                        objectName: "playButton"
                                        Layout.preferredWidth: 24
                                        Layout.preferredHeight: 24
                                        playing: root.playingContains(instanceRow.eventId)
                                        buttonManagesState: false

                                        MouseArea {
                                            anchors.fill: parent
                                            onClicked: root.togglePlaying(instanceRow.eventId)
                                        }
                                    }
                                }

                                MouseArea {
                                    objectName: "selectionArea"
                                    width: parent.width * 0.75
                                    height: parent.height
                                    onClicked: {
                                        // A click focuses the list, as a tab does.
                                        soundEffectInstancesListView.forceActiveFocus()
                                        if (instanceRow.eventId === root.selectedSfxInstanceEventId)
                                            return
                                        root.selectedSfxInstanceEventId = instanceRow.eventId
                                        soundEffectInstancesListView.currentIndex = instanceRow.index
                                        root.playStateUpdated()
                                    }
                                    onDoubleClicked: {
                                        if (instanceRow.eventId !== root.selectedSfxInstanceEventId
                                                || !root.enableModificationButtons())
                                            return
                                        root.stopSfx(root.selectedSfxInstanceEventId)
                                        root.editSoundEffectInstanceClicked(instanceRow.eventId)
                                    }
                                }

                                // Not ready: the row can be neither selected nor played by the mouse.
                                Rectangle {
                                    anchors.fill: parent
                                    color: "#80000000"
                                    visible: !instanceRow.isReady

                                    MouseArea {
                                        anchors.fill: parent
                                        acceptedButtons: Qt.AllButtons
                                    }
                                }
                            }
                        }

                        Rectangle {
                            anchors.fill: parent
                            color: "transparent"
                            border.width: 2
                            border.color: theme.default_selected_color_intense
                            opacity: 0.7
                            visible: soundEffectInstancesListView.activeFocus
                        }
                    }
                }
            }

            Item {
                Layout.preferredHeight: 50
                Layout.preferredWidth: rightColumn.width
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 10
                focus: true

                RowLayout {
                    id: buttonRow
                    anchors.fill: parent
                    spacing: 10

                    FlatButton {
                        id: addButton
                        objectName: "addButton"
                        text: "Create"
                        Layout.alignment: Qt.AlignCenter
                        enabled: root.enableCreationButton()
                        onClicked: root.requestNewInstance()
                    }

                    FlatButton {
                        id: editButton
                        objectName: "editButton"
                        text: "Edit"
                        Layout.alignment: Qt.AlignCenter
                        enabled: root.enableModificationButtons()
                        onClicked: root.requestEdit()
                    }

                    FlatButton {
                        id: deleteButton
                        objectName: "deleteButton"
                        text: "Delete"
                        Layout.alignment: Qt.AlignCenter
                        enabled: root.enableModificationButtons()
                        onClicked: root.requestDelete()
                    }

                    Item {
                        Layout.fillWidth: true
                    }

                    FlatButton {
                        id: closeButton
                        objectName: "closeButton"
                        text: "Close"
                        isDefault: true
                        Layout.alignment: Qt.AlignCenter
                        onClicked: root.close()
                    }
                }
            }
        }
    }
}
