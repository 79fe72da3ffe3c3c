.pragma library

// The theme's values, computed once for every VeskTheme instance.

// text colours
var default_text_color = Qt.rgba(164 / 255, 164 / 255, 164 / 255, 1)
var dim_text_color = Qt.darker(default_text_color, 1.3)
var default_text_header_color = Qt.rgba(128 / 255, 128 / 255, 128 / 255, 1)
var light_text_color = Qt.rgba(232 / 255, 232 / 255, 232 / 255, 1)
var tab_selected_text_color = Qt.rgba(1, 1, 1, 1)

// fonts
var default_font = Qt.font({ pixelSize: 14 })
var small_font = Qt.font({ pixelSize: 11 })
var heavy_label = Qt.font({ pixelSize: 14, bold: true })

// background colours
var default_bg_color = Qt.lighter(Qt.rgba(40 / 255, 40 / 255, 40 / 255, 1), 0.8)
var default_bg_color_popup = Qt.lighter(default_bg_color, 1.2)
var lighter_bg_color_popup = Qt.lighter(default_bg_color_popup, 1.20)
var default_bg_unselected_color = Qt.darker(default_bg_color, 1.3)
var default_bg_hover_color = Qt.lighter(default_bg_color, 1.3)
var light_background_color = Qt.rgba(27 / 255, 27 / 255, 27 / 255, 1)
var dark_background_color = Qt.darker(default_bg_color, 1.2)

// border colours
var light_border_color = Qt.rgba(60 / 255, 60 / 255, 60 / 255, 1)

// selection colours
var default_selected_color = Qt.rgba(54 / 255, 54 / 255, 54 / 255, 1)
var default_selected_color_intense = Qt.lighter(Qt.rgba(38 / 255, 165 / 255, 222 / 255, 1), 0.4)
var default_selected_color_intense_opaque = Qt.rgba(38 / 255, 165 / 255, 222 / 255, 1)

// bevel colours
var bevel_dark_color = Qt.rgba(25 / 255, 25 / 255, 25 / 255, 1)
var bevel_light_color = Qt.rgba(60 / 255, 60 / 255, 60 / 255, 1)

// control colours
var checkbox_color = Qt.rgba(30 / 255, 124 / 255, 70 / 255, 1)
