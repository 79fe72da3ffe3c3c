import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import com.veskworks.vesk_ui

// Read-only path field with a "Choose" button that opens a file dialog. fileUrl stays
// empty until a file is chosen.
Item {
    id: root

    property alias text: caption.text
    property alias value: input.text
    readonly property alias theme: theme
    readonly property alias field: input.field
    readonly property alias button: chooseButton
    property alias nameFilters: fileDialog.nameFilters
    property int spacing: 10
    property int fontSize: 16
    property url fileUrl: ""

    implicitHeight: caption.implicitHeight + spacing + input.implicitHeight
    implicitWidth: caption.implicitWidth + input.implicitWidth

    // Every escape is decoded, so names with "#", "?" or "&" are shown as they are.
    function acceptFile(url) {
        fileUrl = url
        value = decodeURIComponent(String(url).replace("file://", ""))
        root.textChanged()
    }

    VeskTheme { id: theme }

    Label {
        id: caption
        visible: false
        width: 0
        height: 0
        text: qsTr("Label")
        font.pixelSize: root.fontSize
        color: theme.default_text_color
    }

    RecessedTextInput {
        id: input
        editable: false
        anchors.top: parent.top
        anchors.topMargin: root.spacing
        anchors.left: parent.left
        anchors.right: chooseButton.left
        anchors.rightMargin: root.spacing
    }

    FlatButton {
        id: chooseButton
        width: 60
        leftPadding: 4
        rightPadding: 4
        text: qsTr("Choose")
        anchors.top: input.top
        anchors.bottom: input.bottom
        anchors.right: parent.right
        onClicked: fileDialog.open()
        Keys.onReturnPressed: fileDialog.open()
    }

    FileDialog {
        id: fileDialog
        fileMode: FileDialog.OpenFile
        modality: Qt.WindowModal
        onAccepted: root.acceptFile(selectedFile)
    }
}
