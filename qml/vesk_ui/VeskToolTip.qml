import QtQuick
import QtQuick.Controls

// Tool tip in the theme's popup colours.
ToolTip {
    id: control

    text: ""

    VeskTheme { id: theme }

    contentItem: Text {
        text: control.text
        font: theme.default_font
        color: theme.light_text_color
    }

    background: Rectangle {
        color: theme.lighter_bg_color_popup
        border.color: theme.light_border_color
    }
}
