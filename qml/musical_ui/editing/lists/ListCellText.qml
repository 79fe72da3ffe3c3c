import QtQuick
import com.veskworks.vesk_ui

// A white list cell, elided on the right.
Text {
    height: parent ? parent.height : 25
    color: "white"
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    font: theme.default_font

    VeskTheme { id: theme }
}
