import QtQuick
import QtQuick.Controls
import com.veskworks.vesk_ui

// Caption above a recessed one-line field. User edits emit textChanged(); writes to
// value from code do not.
Item {
    id: root

    property alias text: caption.text
    property alias value: input.text
    readonly property alias theme: theme
    property alias hasFocus: root.focus
    readonly property alias field: input.field
    property int spacing: 5
    property int fontSize: 16

    implicitHeight: caption.implicitHeight + spacing + input.implicitHeight
    implicitWidth: caption.implicitWidth + input.implicitWidth

    onFocusChanged: {
        if (focus)
            input.field.forceActiveFocus()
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
        anchors.right: parent.right
        onTextEdited: root.textChanged()
    }
}
