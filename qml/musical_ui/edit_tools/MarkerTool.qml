import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// A marker: a named place at a bar and beat of the song.
EditTool {
    id: root

    property alias strValue: markerText.text

    signal createMarkerRequest(string bar, int beat, string text)
    signal changeMarkerRequest(string bar, int beat, string text)
    signal markerToolClosing()

    function ok() {
        if (isEdit)
            changeMarkerRequest(panel.inBar, parseInt(panel.inBeat, 10), markerText.text)
        else
            createMarkerRequest(panel.inBar, parseInt(panel.inBeat, 10), markerText.text)
        close()
    }

    width: panel.comboBoxWidth * 2.5
    height: mainColumn.height + 50
    flags: Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint | Qt.Dialog
    modality: Qt.ApplicationModal
    title: isEdit ? qsTr("Edit Marker") : qsTr("Create Marker")

    onWindowClosing: markerToolClosing()

    ColumnLayout {
        id: mainColumn
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 25
        spacing: 15


        BarAndBeatPanel {
            id: panel
            objectName: "barAndBeatPanel"
            Layout.fillWidth: true
            hasDuration: false
            onInBarInputChanged: root.inBarChanged()
            onInBeatInputChanged: root.inBeatChanged()
            onPressEnter: root.ok()
        }

        Text {
            text: qsTr("Marker")
            Layout.alignment: Qt.AlignHCenter
            font: root.theme.default_font
            color: root.theme.default_text_color
        }

        RecessedTextInput {
            id: markerText
            objectName: "markerText"
            Layout.fillWidth: true
            horizontalAlignment: TextInput.AlignLeft
            focus: true

            Keys.onReturnPressed: root.ok()
            Keys.onEnterPressed: root.ok()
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
