import QtQuick
import com.veskworks.vesk_ui

// A round lamp: light blue while learning, else on or off.
Rectangle {
    id: root

    property int size: 16
    property bool value: false
    property bool learning: false

    VeskTheme { id: theme }

    width: size
    height: size
    radius: size / 2
    color: learning ? "#87CEEB" : value ? theme.on_indicator_color : theme.off_indicator_color
}
