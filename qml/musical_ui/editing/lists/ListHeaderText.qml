import QtQuick
import com.veskworks.vesk_ui

// One column title of a list's header bar.
Text {
    height: parent ? parent.height : 35
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    color: theme.default_text_header_color
    font: theme.default_font

    VeskTheme { id: theme }
}
