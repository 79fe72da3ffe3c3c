import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import com.veskworks.vesk_ui

// Caption above an editable folder path with a "Choose" button that opens a folder dialog.
Item {
    id: root

    property alias text: caption.text
    property alias value: input.text
    readonly property alias theme: theme
    readonly property alias field: input.field
    readonly property alias button: chooseButton
    property int spacing: 10
    property int fontSize: 16

    implicitHeight: caption.implicitHeight + spacing + input.implicitHeight
    implicitWidth: caption.implicitWidth + input.implicitWidth

    // Every escape is decoded, so names with "#", "?" or "&" reach the path intact.
    function acceptFolder(url) {
        value = decodeURIComponent(String(url).replace("file://", ""))
        root.textChanged()
    }

    VeskTheme { id: theme }

    Label {
        id: caption
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: implicitHeight
        text: qsTr("Label")
        font.pixelSize: root.fontSize
        color: theme.default_text_color
    }

    RecessedTextInput {
        id: input
        anchors.top: caption.bottom
        anchors.topMargin: root.spacing
        anchors.left: parent.left
        anchors.right: chooseButton.left
        anchors.rightMargin: root.spacing
        onTextEdited: root.textChanged()
    }

    FlatButton {
        id: chooseButton
        width: 80
        text: qsTr("Choose")
        anchors.top: input.top
        anchors.bottom: input.bottom
        anchors.right: parent.right
        onClicked: folderDialog.open()
        Keys.onReturnPressed: folderDialog.open()
    }

    FolderDialog {
        id: folderDialog
        modality: Qt.WindowModal
        onAccepted: root.acceptFolder(selectedFolder)
    }
}
