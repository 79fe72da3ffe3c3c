import QtQuick
import QtQuick.Controls
import com.veskworks.vesk_ui

// Multi-line plain-text editor sunk into the surface. textEdited() reports the user's
// changes only: the editor follows text, and a change that text does not hold yet is the user's.
Rectangle {
    id: root

    property string text: ""
    property alias editable: editor.enabled
    property alias horizontalAlignment: editor.horizontalAlignment
    property alias textIndent: editor.anchors.leftMargin

    signal editingFinished()
    signal textEdited()

    implicitWidth: editor.implicitWidth
    implicitHeight: editor.implicitHeight
    color: Qt.lighter(theme.default_bg_color, 1.25)

    // Focus given to the control goes on to its editor.
    onFocusChanged: {
        if (focus)
            editor.forceActiveFocus()
    }

    VeskTheme { id: theme }

    RecessedBevel {}

    TextEdit {
        id: editor
        anchors.fill: parent
        anchors.leftMargin: 0
        text: root.text
        focus: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.NoWrap
        verticalAlignment: TextEdit.AlignTop
        selectByMouse: true
        clip: true
        color: theme.default_text_color
        font: theme.default_font
        selectionColor: theme.default_selected_color_intense

        onActiveFocusChanged: {
            if (activeFocus)
                selectAll()
        }
        onEditingFinished: root.editingFinished()
        onTextChanged: {
            if (text === root.text)
                return
            root.text = text
            root.textEdited()
        }
    }
}
