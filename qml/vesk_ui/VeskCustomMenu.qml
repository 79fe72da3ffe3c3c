import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Dark menu whose items show their action's shortcut in the platform's notation.
Menu {
    id: control

    // Held as a property: a child item of a Menu would become a menu entry.
    readonly property VeskTheme theme: VeskTheme {}
    property string backgroundColor: theme.lighter_bg_color_popup

    // "Cmd" means Ctrl everywhere but on macOS. Platforms other than macOS and Windows are named
    // on the console and written as on Windows.
    function formatShortcutForPlatform(platform, shortcut) {
        if (!shortcut)
            return ""
        const os = platform.toLowerCase()
        if (os !== "osx" && os !== "windows")
            console.log("Unknown Platform for Shortcut Translation", shortcut)
        const replacements = os === "osx"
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

    // Wide enough that no item's text or shortcut is cut.
    function fitWidthToItems() {
        let widest = implicitWidth
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (item && item.neededWidth !== undefined)
                widest = Math.max(widest, item.neededWidth + leftPadding + rightPadding)
        }
        width = widest
    }

    onAboutToShow: fitWidthToItems()

    delegate: MenuItem {
        id: menuItem

        // The label, the shortcut and the closing item, with the row's spacing between them, in
        // whole pixels as the row lays them out.
        readonly property real neededWidth: leftPadding + Math.ceil(label.implicitWidth)
                                            + 2 * contentItem.spacing
                                            + Math.ceil(shortcutText.implicitWidth) + rightPadding
                                            + (subMenu && arrow ? arrow.width : 0)

        implicitHeight: 40

        background: Rectangle {
            implicitHeight: 40
            color: menuItem.highlighted ? control.theme.default_selected_color : control.backgroundColor
        }

        contentItem: RowLayout {
            Text {
                id: label
                Layout.fillWidth: true
                text: menuItem.text
                font.pixelSize: control.theme.default_font.pixelSize
                color: menuItem.enabled ? control.theme.light_text_color
                                        : Qt.darker(control.theme.light_text_color, 2.5)
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            Text {
                id: shortcutText
                visible: !menuItem.subMenu
                leftPadding: 20
                text: menuItem.action ? control.formatShortCutAsNativeString(menuItem.action.shortcut) : ""
                font.pixelSize: control.theme.default_font.pixelSize
                color: Qt.darker(control.theme.light_text_color, 2.5)
                verticalAlignment: Text.AlignVCenter
            }
            Item {}
        }

        arrow: SubMenuArrow { row: menuItem }
    }
}
