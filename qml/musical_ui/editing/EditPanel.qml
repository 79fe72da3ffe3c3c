import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The edit panel below the timeline: the edit bar above three columns, the song list, the marker
// list (sharing its column with the mixer) and the event list with the change log's version. The
// edit controller reaches the lists and the bar through the aliases; the tool buttons' presses
// leave the panel under its own signal names.
Item {
    id: root

    property alias songListControl: songList
    property alias markerListControl: markerList
    property alias eventListControl: eventList
    property alias editBarControl: editBar
    property alias logVersionText: versionLabel.text
    property bool oscEnable: true
    property bool showMixer: false
    property alias mixerControl: mixer

    signal markerSelected(int index)
    signal caesuraButtonPressed()
    signal cutButtonPressed()
    signal markerButtonPressed()
    signal skipButtonPressed()
    signal vampButtonPressed()
    signal oscButtonPressed()
    signal transposeButtonPressed()
    signal tempoButtonPressed()
    signal repeatButtonPressed()
    signal clickButtonPressed()
    signal editSelectedMarkerItem()

    function setAdminPermission(admin) {
        editBar.enabled = admin
    }

    VeskTheme { id: theme }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TimeLineEditorBar {
            id: editBar
            objectName: "editBar"
            Layout.fillWidth: true
            Layout.preferredHeight: height
            Layout.rightMargin: 15
            enableOsc: root.oscEnable

            onCaesuraButton: root.caesuraButtonPressed()
            onCutButton: root.cutButtonPressed()
            onMarkerButton: root.markerButtonPressed()
            onSkipButton: root.skipButtonPressed()
            onVampButton: root.vampButtonPressed()
            onOscButton: root.oscButtonPressed()
            onTransposeButton: root.transposeButtonPressed()
            onTempoScaleButton: root.tempoButtonPressed()
            onRepeatButton: root.repeatButtonPressed()
            onClickButton: root.clickButtonPressed()
        }

        // Three columns of equal width.
        Row {
            id: columns

            readonly property real columnWidth: (width - leftPadding - 2 * spacing) / 3

            Layout.fillWidth: true
            Layout.fillHeight: true
            leftPadding: theme.bevel_width + 1
            spacing: theme.bevel_width

            Rectangle {
                width: columns.columnWidth
                height: columns.height
                color: theme.default_bg_color

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    CustomTabBar {
                        Layout.fillWidth: true

                        CustomTabButton {
                            text: "Playlist"
                            source: "qrc:/images/single_note.svg"
                            toolTip.text: "List of songs"
                        }
                    }

                    SongListView {
                        id: songList
                        objectName: "songList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                    }
                }

                BasicBevel {}
            }

            Rectangle {
                width: columns.columnWidth
                height: columns.height
                color: theme.default_bg_color

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    CustomTabBar {
                        id: middleTabs
                        Layout.fillWidth: true
                        currentIndex: root.showMixer ? 1 : 0

                        CustomTabButton {
                            objectName: "markerListTab"
                            text: "Marker List"
                            source: "qrc:/images/marker.svg"
                            toolTip.text: "Reference markers pre-set to match the score"
                            showHoverEffect: root.showMixer
                        }
                        CustomTabButton {
                            objectName: "mixerTab"
                            text: "Mixer  "
                            source: "qrc:/images/mixer.svg"
                            toolTip.text: "Control individual output streams"
                            iconScale: 1.4
                            visible: root.showMixer
                            showHoverEffect: true
                        }
                    }

                    StackLayout {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        currentIndex: middleTabs.currentIndex

                        MarkerListView {
                            id: markerList
                            objectName: "markerList"
                            onItemClicked: root.markerSelected(markerList.currentIndex)
                            onEditSelectedItem: root.editSelectedMarkerItem()
                        }

                        MixerView {
                            id: mixer
                            objectName: "mixer"
                        }
                    }
                }

                BasicBevel {}
            }

            Rectangle {
                width: columns.columnWidth
                height: columns.height
                color: theme.default_bg_color

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: eventTabs.height

                        CustomTabBar {
                            id: eventTabs
                            anchors.left: parent.left
                            anchors.right: parent.right

                            CustomTabButton {
                                text: "Event List"
                                source: "qrc:/images/list.svg"
                                toolTip.text: "Pre-set and Custom Events. Color coded by function"
                            }
                        }

                        Text {
                            id: versionLabel
                            objectName: "logVersionLabel"
                            anchors.right: parent.right
                            anchors.rightMargin: 20
                            anchors.verticalCenter: parent.verticalCenter
                            color: theme.default_text_header_color
                            text: "Log v0.0"
                        }
                    }

                    EventListView {
                        id: eventList
                        objectName: "eventList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        enableOsc: root.oscEnable
                    }
                }

                BasicBevel {}
            }
        }
    }
}
