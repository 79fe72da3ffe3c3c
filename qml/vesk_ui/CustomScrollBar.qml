import QtQuick
import QtQuick.Controls

// Always-visible scroll bar with a bevelled handle.
ScrollBar {
    id: control

    policy: ScrollBar.AlwaysOn

    VeskTheme { id: theme }

    background: Rectangle {
        implicitWidth: 20
        implicitHeight: control.parent ? control.parent.height : 0
        color: Qt.lighter(theme.default_bg_color, 0.7)
    }

    contentItem: Rectangle {
        implicitWidth: 20
        implicitHeight: 20
        color: control.hovered ? theme.default_selected_color : theme.lighter_bg_color_popup

        BasicBevel {}
    }
}
