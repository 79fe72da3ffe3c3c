import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import com.veskworks.vesk_ui

// A change of the click's resolution over a region: one of the click values the song allows
// there, each shown as its note.
EditTool {
    id: root

    property alias barModel: panel.inBarModel
    property alias inBarModel: panel.inBarModel
    readonly property int intValue: parseInt(clickBox.displayText, 10) || 0
    property alias clickCountModel: clickBox.model
    property alias clickCountIndex: clickBox.currentIndex

    signal changeClickRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal createClickRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal clickToolClosing()
    signal updateAvailableClicks()

    // No image while the box shows no value.
    function noteImage(value) {
        return value > 0 ? "qrc:/images/notehead-" + value + ".svg" : ""
    }

    function ok() {
        const inBeat = parseInt(panel.inBeat, 10)
        const outBeat = parseInt(panel.outBeat, 10)
        if (isEdit)
            changeClickRequest(panel.inBar, inBeat, panel.outBar, outBeat, intValue)
        else
            createClickRequest(panel.inBar, inBeat, panel.outBar, outBeat, intValue)
        close()
    }

    width: panel.comboBoxWidth * 2.5
    height: mainColumn.height + 50
    flags: Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint | Qt.Dialog
    modality: Qt.ApplicationModal
    title: isEdit ? qsTr("Edit Click Resolution") : qsTr("Change Click Resolution")

    onWindowClosing: clickToolClosing()

    component NoteImage: Item {
        property int value: 0

        Image {
            id: note
            anchors.fill: parent
            source: root.noteImage(parent.value)
            sourceSize: Qt.size(width, height)
            visible: false
        }

        ColorOverlay {
            anchors.fill: note
            source: note
            color: "white"
        }
    }

    ColumnLayout {
        id: mainColumn
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 25
        spacing: 15

        Keys.onReturnPressed: root.ok()

        BarAndBeatPanel {
            id: panel
            objectName: "barAndBeatPanel"
            Layout.fillWidth: true
            hasDuration: true
            onInBarInputChanged: {
                root.inBarChanged()
                root.updateAvailableClicks()
            }
            onInBeatInputChanged: {
                root.inBeatChanged()
                root.updateAvailableClicks()
            }
            onOutBarInputChanged: root.updateAvailableClicks()
            onOutBeatInputChanged: root.updateAvailableClicks()
            onPressEnter: root.ok()
        }

        Text {
            text: qsTr("Click Resolution")
            Layout.alignment: Qt.AlignHCenter
            font.pixelSize: 14
            color: root.theme.default_text_color
        }

        CustomComboBox {
            id: clickBox
            objectName: "clickCountInput"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 100
            mainLabel.visible: false
            comboControl.focus: true
            onEnterPressed: root.ok()

            NoteImage {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                value: root.intValue
                visible: clickBox.count > 0
            }

            delegate: ItemDelegate {
                id: entry

                required property int index
                required property var modelData

                width: ListView.view ? ListView.view.width : 0
                implicitHeight: 40
                highlighted: ListView.isCurrentItem

                background: Rectangle {
                    color: entry.highlighted || entry.hovered ? Qt.lighter(clickBox.default_popup_bg_color, 1.3)
                                                              : clickBox.default_popup_bg_color
                }

                contentItem: Item {
                    NoteImage {
                        anchors.centerIn: parent
                        width: 25
                        height: 25
                        value: entry.modelData
                    }
                }
            }
        }

        StandardEditButtons {
            Layout.fillWidth: true
            onOkayClicked: root.ok()
            onCancelClicked: root.close()
        }

        EventIdLabel {
            visible: false
            value: root.eventId
        }
    }
}
