import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Dark menu whose items show their action's shortcut in the platform's notation.
Menu {
    id: menu

    // Held as a property: a child item of a Menu would become a menu entry.
    readonly property VeskTheme theme: VeskTheme {}
    property string backgroundColor: theme.lighter_bg_color_popup

    // "Cmd" means Ctrl everywhere but on macOS.
    function formatShortcutForPlatform(platform, shortcut) {
        if (!shortcut)
            return ""
        const replacements = platform.toLowerCase() === "osx"
            ? [["CMD", "\u2318"], ["CTRL", "^"], ["SHIFT", "\u21E7"], ["BACKSPACE", "\u232B"],
               ["ALT", "\u2325"], ["+", ""], [" ", "Space"], ["RIGHT", "\u25B6"]]
            : [["CMD", "Ctrl"], ["CTRL", "Ctrl"], ["SHIFT", "Shift"], ["ALT", "Alt"],
               ["BACKSPACE", "Backspace"], [" ", "Space"], ["RIGHT", "Right Arrow"]]
        let text = String(shortcut).toUpperCase()
        for (const [find, replacement] of replacements)
            text = text.split(find).join(replacement)
        return text
    }

    function formatShortCutAsNativeString(shortcut) {
        return formatShortcutForPlatform(Qt.platform.os, shortcut)
    }

    delegate: MenuItem {
        id: menuItem

        implicitHeight: 40

        background: Rectangle {
            implicitHeight: 40
            color: menuItem.highlighted ? menu.theme.default_selected_color : menu.backgroundColor
        }

        contentItem: RowLayout {
            Text {
                Layout.fillWidth: true
                text: menuItem.text
                font.pixelSize: menu.theme.default_font.pixelSize
                color: menuItem.enabled ? menu.theme.light_text_color
                                        : Qt.darker(menu.theme.light_text_color, 2.5)
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            Text {
                visible: !menuItem.subMenu
                text: menuItem.action ? menu.formatShortCutAsNativeString(menuItem.action.shortcut) : ""
                font.pixelSize: menu.theme.default_font.pixelSize
                color: Qt.darker(menu.theme.light_text_color, 2.5)
                verticalAlignment: Text.AlignVCenter
            }
            Item {}
        }

        arrow: SubMenuArrow { row: menuItem }
    }
}
