import QtQuick
import QtQuick.Controls

// One-pixel line on an 8-pixel band between menu groups.
MenuSeparator {
    VeskTheme { id: theme }

    contentItem: Rectangle {
        implicitHeight: 1
        color: theme.light_border_color
    }

    background: Rectangle {
        implicitHeight: 8
        color: theme.lighter_bg_color_popup
    }
}
