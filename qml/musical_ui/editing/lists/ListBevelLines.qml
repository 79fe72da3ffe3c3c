import QtQuick
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The dark and the light line under a list's header bar.
Item {
    Layout.preferredHeight: 2 * theme.bevel_width
    implicitHeight: 2 * theme.bevel_width

    VeskTheme { id: theme }

    Rectangle {
        width: parent.width
        height: theme.bevel_width
        color: theme.bevel_dark_color
    }
    Rectangle {
        y: theme.bevel_width
        width: parent.width
        height: theme.bevel_width
        color: theme.bevel_light_color
    }
}
