import QtQuick
import "VeskThemeValues.js" as Values

// Colours, fonts and bevel width shared by every themed component. The values are computed once,
// in the script, so that an instance costs little.
Item {
    // text colours
    readonly property color default_text_color: Values.default_text_color
    readonly property color dim_text_color: Values.dim_text_color
    readonly property color default_text_header_color: Values.default_text_header_color
    readonly property color light_text_color: Values.light_text_color
    readonly property color tab_selected_text_color: Values.tab_selected_text_color

    // fonts
    readonly property font default_font: Values.default_font
    readonly property font small_font: Values.small_font
    readonly property font heavy_label: Values.heavy_label

    // background colours
    readonly property color default_bg_color: Values.default_bg_color
    readonly property color default_bg_color_popup: Values.default_bg_color_popup
    readonly property color lighter_bg_color_popup: Values.lighter_bg_color_popup
    readonly property color default_bg_unselected_color: Values.default_bg_unselected_color
    readonly property color default_bg_hover_color: Values.default_bg_hover_color
    readonly property color light_background_color: Values.light_background_color
    readonly property color dark_background_color: Values.dark_background_color

    // border colours
    readonly property color light_border_color: Values.light_border_color

    // selection colours
    readonly property color default_selected_color: Values.default_selected_color
    readonly property color default_selected_color_intense: Values.default_selected_color_intense
    readonly property color default_selected_color_intense_opaque: Values.default_selected_color_intense_opaque

    // bevel colours
    readonly property color bevel_dark_color: Values.bevel_dark_color
    readonly property color bevel_light_color: Values.bevel_light_color

    // bevel properties
    readonly property int bevel_width: 1

    // control colours
    readonly property color checkbox_color: Values.checkbox_color

    // indicator colours
    readonly property color on_indicator_color: "lawngreen"
    readonly property color off_indicator_color: "dimgray"
}
