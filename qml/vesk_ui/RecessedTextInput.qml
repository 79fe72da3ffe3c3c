import QtQuick
import QtQuick.Controls

// Single-line field sunk into the surface, with a focus frame and a Copy / Cut / Paste menu.
Rectangle {
    id: root

    property alias text: field.text
    property alias textColor: field.color
    property alias editable: field.enabled
    property alias horizontalAlignment: field.horizontalAlignment
    property real textIndent: 5
    property alias font: field.font
    readonly property alias field: field
    property alias backgroundColor: background.color
    property alias rectHeight: root.implicitHeight
    // True while the Copy / Cut / Paste menu is on screen.
    readonly property alias menuShown: contextMenu.visible

    signal editingFinished()
    signal textEdited()

    implicitHeight: field.implicitHeight + 6
    implicitWidth: field.implicitWidth
    color: "transparent"
    clip: true

    onFocusChanged: {
        if (focus)
            field.forceActiveFocus()
    }

    VeskTheme { id: theme }

    Rectangle {
        id: background
        anchors.fill: parent
        color: field.enabled ? Qt.lighter(theme.default_bg_color, 1.25)
                             : Qt.lighter(Qt.lighter(theme.default_bg_color, 1.25), 0.8)

        RecessedBevel {}
    }

    Rectangle {
        anchors.fill: background
        color: "transparent"
        border.color: theme.default_selected_color_intense
        border.width: 2
        opacity: 0.7
        visible: field.activeFocus
    }

    TextInput {
        id: field
        anchors.fill: parent
        anchors.leftMargin: root.textIndent
        verticalAlignment: TextInput.AlignVCenter
        color: enabled ? theme.default_text_color : Qt.lighter(theme.default_text_color, 0.8)
        font: theme.default_font
        selectionColor: theme.default_selected_color_intense
        selectByMouse: true
        activeFocusOnTab: true

        onActiveFocusChanged: {
            if (activeFocus)
                selectAll()
        }
        onEditingFinished: root.editingFinished()
        onTextEdited: root.textEdited()
    }

    MouseArea {
        anchors.fill: field
        acceptedButtons: Qt.RightButton
        onClicked: contextMenu.popup(field, 0, 0)
    }

    VeskCustomMenu {
        id: contextMenu

        Action {
            text: "Copy"
            enabled: field.selectedText.length > 0
            onTriggered: field.copy()
        }
        Action {
            text: "Cut"
            enabled: field.selectedText.length > 0
            onTriggered: field.cut()
        }
        Action {
            text: "Paste"
            onTriggered: field.paste()
        }
    }
}
