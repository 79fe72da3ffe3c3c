import QtQuick
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The edit bar: ten buttons that open the edit tools, then Edit, Delete, Undo, Redo, Save and
// Share. The bar only reports presses; the edit bar controller enables the six right-hand buttons.
Item {
    id: root

    property alias editButtonControl: editButton
    property alias deleteButtonControl: deleteButton
    property alias undoButtonControl: undoButton
    property alias redoButtonControl: redoButton
    property alias saveControl: saveButton
    property alias shareControl: shareButton
    property bool enableOsc: true

    signal caesuraButton()
    signal clickButton()
    signal cutButton()
    signal skipButton()
    signal markerButton()
    signal repeatButton()
    signal tempoScaleButton()
    signal transposeButton()
    signal vampButton()
    signal oscButton()
    signal editButton()
    signal deleteButton()
    signal undoButton()
    signal redoButton()
    signal saveButton()
    signal shareButton()

    height: 56

    VeskTheme { id: theme }

    RowLayout {
        anchors.fill: parent
        spacing: 9

        Text {
            Layout.preferredWidth: 80
            text: "Controls"
            color: theme.light_text_color
            font.pixelSize: 12
            font.bold: true
            horizontalAlignment: Text.AlignRight
        }

        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: edit_caesura
            objectName: "edit_caesura"
            text: "Caesura"
            imageSource: "qrc:/images/edit_caesura.svg"
            toolTip.text: "Add a pause in timeline"
            onClicked: root.caesuraButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: edit_click
            objectName: "edit_click"
            text: "Click"
            imageSource: "qrc:/images/edit_click.svg"
            toolTip.text: "Change the click resolution of the metronome"
            onClicked: root.clickButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: edit_cut
            objectName: "edit_cut"
            text: "Cut"
            imageSource: "qrc:/images/cut.svg"
            toolTip.text: "Remove section"
            onClicked: root.cutButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: edit_marker
            objectName: "edit_marker"
            text: "Marker"
            imageSource: "qrc:/images/edit_marker.svg"
            toolTip.text: "Add reference note"
            onClicked: root.markerButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: edit_repeat
            objectName: "edit_repeat"
            text: "Repeat"
            imageSource: "qrc:/images/edit_repeat.svg"
            toolTip.text: "Repeat section"
            onClicked: root.repeatButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: edit_skip
            objectName: "edit_skip"
            text: "Skip"
            imageSource: "qrc:/images/edit_skip.svg"
            toolTip.text: "Jump to end of section"
            onClicked: root.skipButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: edit_tempo
            objectName: "edit_tempo"
            text: "Tempo"
            imageSource: "qrc:/images/edit_tempo.svg"
            toolTip.text: "Scale the tempo by percentage"
            onClicked: root.tempoScaleButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: edit_transpose
            objectName: "edit_transpose"
            text: "Transpose"
            imageSource: "qrc:/images/edit_transpose.png"
            toolTip.text: "Change the key by half steps"
            onClicked: root.transposeButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: edit_vamp
            objectName: "edit_vamp"
            text: "Vamp"
            imageSource: "qrc:/images/edit_vamp.svg"
            toolTip.text: "Repeat section indefinitely"
            onClicked: root.vampButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: edit_osc
            objectName: "edit_osc"
            text: "OSC"
            imageSource: "qrc:/images/lan.svg"
            toolTip.text: root.enableOsc ? "Create an OSC command" : "Unavailable in Quenta"
            enabled: root.enableOsc
            onClicked: root.oscButton()
        }

        Item {
            Layout.fillWidth: true
        }

        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: editButton
            objectName: "edit_edit"
            text: "Edit"
            imageSource: "qrc:/images/edit_edit.svg"
            toolTip.text: "Edit the selected event"
            enabled: false
            onClicked: root.editButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: deleteButton
            objectName: "edit_delete"
            text: "Delete"
            imageSource: "qrc:/images/edit_delete.svg"
            toolTip.text: "Delete the selected event"
            enabled: false
            onClicked: root.deleteButton()
        }
        ColumnLayout {
            spacing: 4

            GraphicButton {
                Layout.preferredWidth: 42
                Layout.preferredHeight: height
                id: undoButton
                objectName: "undo"
                text: "Undo"
                showImage: false
                toolTip.text: "Undo the last change"
                enabled: false
                onClicked: root.undoButton()
            }
            GraphicButton {
                Layout.preferredWidth: 42
                Layout.preferredHeight: height
                id: redoButton
                objectName: "redo"
                text: "Redo"
                showImage: false
                toolTip.text: "Redo the last change"
                enabled: false
                onClicked: root.redoButton()
            }
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: saveButton
            objectName: "edit_save"
            text: "Save"
            imageSource: "qrc:/images/save.svg"
            toolTip.text: "Save changes to local device (not shared)"
            enabled: false
            onClicked: root.saveButton()
        }
        GraphicButton {
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            id: shareButton
            objectName: "edit_share"
            text: "Share"
            imageSource: "qrc:/images/share.svg"
            toolTip.text: "Save and send changes to cast"
            enabled: false
            onClicked: root.shareButton()
        }
    }
}
