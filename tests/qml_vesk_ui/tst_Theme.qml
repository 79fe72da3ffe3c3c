import QtQuick
import QtTest
import com.veskworks.vesk_ui

TestCase {
    name: "VeskTheme"

    VeskTheme { id: first }
    VeskTheme { id: second }

    readonly property var propertyNames: [
        "default_text_color", "dim_text_color", "default_text_header_color", "light_text_color",
        "tab_selected_text_color", "default_font", "small_font", "heavy_label", "default_bg_color",
        "default_bg_color_popup", "lighter_bg_color_popup", "default_bg_unselected_color",
        "default_bg_hover_color", "light_background_color", "dark_background_color",
        "light_border_color", "default_selected_color", "default_selected_color_intense",
        "default_selected_color_intense_opaque", "bevel_dark_color", "bevel_light_color",
        "bevel_width", "checkbox_color", "on_indicator_color", "off_indicator_color"
    ]

    function test_instancesAgree() {
        for (const name of propertyNames) {
            verify(first[name] !== undefined, name)
            compare(first[name], second[name], name)
        }
    }

    function test_values_data() {
        return [
            { tag: "default text", name: "default_text_color", expected: Qt.rgba(164 / 255, 164 / 255, 164 / 255, 1) },
            { tag: "background", name: "default_bg_color", expected: Qt.lighter(Qt.rgba(40 / 255, 40 / 255, 40 / 255, 1), 0.8) },
            { tag: "popup", name: "lighter_bg_color_popup", expected: Qt.lighter(Qt.lighter(Qt.lighter(Qt.rgba(40 / 255, 40 / 255, 40 / 255, 1), 0.8), 1.2), 1.2) },
            { tag: "intense", name: "default_selected_color_intense", expected: Qt.lighter(Qt.rgba(38 / 255, 165 / 255, 222 / 255, 1), 0.4) },
            { tag: "on", name: "on_indicator_color", expected: Qt.color("lawngreen") },
            { tag: "bevel width", name: "bevel_width", expected: 1 }
        ]
    }

    function test_values(data) {
        compare(first[data.name], data.expected)
    }

    function test_fonts() {
        compare(first.default_font.pixelSize, 14)
        compare(first.small_font.pixelSize, 11)
        compare(first.heavy_label.pixelSize, 14)
        verify(first.heavy_label.bold)
        verify(!first.default_font.bold)
    }

    function test_readOnly_data() {
        return propertyNames.map(name => ({ tag: name, name: name }))
    }

    function test_readOnly(data) {
        let failed = false
        try {
            first[data.name] = first[data.name]
        } catch (e) {
            failed = true
        }
        verify(failed, data.name + " accepted an assignment")
    }
}
