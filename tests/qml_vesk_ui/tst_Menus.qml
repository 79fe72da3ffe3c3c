import QtQuick
import QtQuick.Controls
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 600
    height: 500

    // CustomContextMenu and VeskMenuItem read the placing document's theme.
    VeskTheme { id: theme }

    Component {
        id: mainMenuComponent
        VeskCustomMenu {
            Action { text: "Save"; shortcut: "Ctrl+S" }
            Action { text: "Plain" }
            VeskCustomMenuSeparator {}
            VeskCustomMenu {
                title: "View"
                Action { text: "Zoom"; shortcut: "Ctrl+Z" }
            }
        }
    }

    Component {
        id: toolsMenuComponent
        VeskCustomMenu {
            Action { text: "Audio Manager..."; shortcut: "Shift+Ctrl+G" }
            Action { text: "MIDI Manager..."; shortcut: "Shift+Ctrl+M" }
            Action { text: "Output Paths..." }
        }
    }

    Component {
        id: fadeMenuComponent
        CustomContextMenu {
            Action { text: "1 second" }
            Action { text: "3 seconds" }
            Action { text: "5 seconds" }
            Action { text: "7 seconds" }
        }
    }

    Component {
        id: actionComponent
        Action {}
    }

    Component {
        id: labelComponent
        Text {}
    }

    Component {
        id: menuItemComponent
        VeskMenuItem {}
    }

    Component {
        id: toolTipComponent
        VeskToolTip {}
    }

    TestCase {
        name: "VeskCustomMenu"
        when: windowShown

        function test_shortcutNotation_data() {
            return [
                { tag: "windows ctrl", platform: "windows", shortcut: "Ctrl+S", expected: "Ctrl+S" },
                { tag: "windows cmd means ctrl", platform: "windows", shortcut: "Cmd+Q", expected: "Ctrl+Q" },
                { tag: "windows mixed case", platform: "windows", shortcut: "cmd+shift+z", expected: "Ctrl+Shift+Z" },
                { tag: "windows blank", platform: "windows", shortcut: " ", expected: "Space" },
                { tag: "windows shift space", platform: "windows", shortcut: "Shift+ ", expected: "Shift+Space" },
                { tag: "windows alt", platform: "windows", shortcut: "Alt+F4", expected: "Alt+F4" },
                { tag: "windows right", platform: "windows", shortcut: "Right", expected: "Right Arrow" },
                { tag: "windows backspace", platform: "windows", shortcut: "backspace", expected: "Backspace" },
                { tag: "linux cmd means ctrl", platform: "linux", shortcut: "Cmd+Shift+S", expected: "Ctrl+Shift+S" },
                { tag: "linux lower case", platform: "linux", shortcut: "Ctrl+z", expected: "Ctrl+Z" },
                { tag: "linux blank", platform: "linux", shortcut: " ", expected: "Space" },
                { tag: "linux shift space", platform: "linux", shortcut: "Shift+ ", expected: "Shift+Space" },
                { tag: "linux backspace", platform: "linux", shortcut: "backspace", expected: "Backspace" },
                { tag: "linux right", platform: "linux", shortcut: "Right", expected: "Right Arrow" },
                { tag: "linux shift comma", platform: "linux", shortcut: "Shift+,", expected: "Shift+," },
                { tag: "mac cmd shift", platform: "osx", shortcut: "Cmd+Shift+Z", expected: "\u2318\u21E7Z" },
                { tag: "mac shift space", platform: "osx", shortcut: "Shift+ ", expected: "\u21E7Space" },
                { tag: "mac right", platform: "osx", shortcut: "Right", expected: "\u25B6" },
                { tag: "mac ctrl alt backspace", platform: "osx", shortcut: "Ctrl+Alt+Backspace", expected: "^\u2325\u232B" },
                { tag: "empty", platform: "osx", shortcut: "", expected: "" },
                { tag: "none", platform: "windows", shortcut: undefined, expected: "" }
            ]
        }

        function test_shortcutNotation(data) {
            const menu = createTemporaryObject(mainMenuComponent, scene)
            compare(menu.formatShortcutForPlatform(data.platform, data.shortcut), data.expected)
        }

        function test_runningPlatformUsesCtrlForCmd() {
            if (Qt.platform.os === "osx")
                skip("Cmd keeps its own sign on macOS")
            const menu = createTemporaryObject(mainMenuComponent, scene)
            compare(menu.formatShortCutAsNativeString("Cmd+S"), "Ctrl+S")
        }

        function test_themeIsNoEntry() {
            const menu = createTemporaryObject(mainMenuComponent, scene)
            compare(menu.count, 4)
            compare(menu.backgroundColor, String(menu.theme.lighter_bg_color_popup))
        }

        function test_itemRows() {
            const menu = createTemporaryObject(mainMenuComponent, scene)
            menu.open()
            tryVerify(() => menu.opened)
            const save = menu.itemAt(0)
            const plain = menu.itemAt(1)
            const subMenu = menu.itemAt(3)
            compare(save.height, 40)
            compare(save.contentItem.children[1].text, "Ctrl+S")
            compare(plain.contentItem.children[1].text, "")
            verify(!subMenu.contentItem.children[1].visible)
            verify(subMenu.arrow.visible)
            verify(!save.arrow.visible)
            compare(subMenu.text, "View")
            menu.close()
        }

        function test_noEntryIsCut() {
            const menu = createTemporaryObject(toolsMenuComponent, scene)
            menu.open()
            tryVerify(() => menu.opened)
            for (let i = 0; i < menu.count; ++i) {
                const row = menu.itemAt(i).contentItem
                const label = row.children[0]
                const shortcut = row.children[1]
                // The row is laid out after the menu has its width.
                tryVerify(() => shortcut.x + shortcut.implicitWidth <= row.width, 1000, shortcut.text + " is cut")
                verify(!label.truncated, label.text)
                verify(label.x + label.implicitWidth <= shortcut.x, label.text + " runs into its shortcut")
            }
            menu.close()
        }
    }

    TestCase {
        name: "CustomContextMenu"
        when: windowShown

        function widestText(menu, texts) {
            let widest = 0
            for (const text of texts) {
                const label = createTemporaryObject(labelComponent, scene, { text: text, font: menu.font })
                widest = Math.max(widest, label.implicitWidth)
            }
            return widest
        }

        function test_widthFitsWidestItem() {
            const menu = createTemporaryObject(fadeMenuComponent, scene)
            menu.popup()
            tryVerify(() => menu.opened)
            const padding = menu.itemAt(0).padding
            fuzzyCompare(menu.width, widestText(menu, ["1 second", "3 seconds", "5 seconds", "7 seconds"]) + 2 * padding + 20, 1)

            menu.addAction(createTemporaryObject(actionComponent, scene, { text: "A much longer fade time" }))
            fuzzyCompare(menu.width, widestText(menu, ["A much longer fade time"]) + 2 * padding + 20, 1)
            compare(menu.itemAt(4).height, 40)
            menu.close()
        }

        function test_triggersAction() {
            const menu = createTemporaryObject(fadeMenuComponent, scene)
            menu.popup()
            tryVerify(() => menu.opened)
            let triggered = ""
            menu.actionAt(2).triggered.connect(() => triggered = menu.actionAt(2).text)
            mouseClick(menu.itemAt(2))
            compare(triggered, "5 seconds")
            tryVerify(() => !menu.visible)
        }
    }

    TestCase {
        name: "VeskMenuItemAndToolTip"
        when: windowShown

        function test_menuItemShowsItsText() {
            const item = createTemporaryObject(menuItemComponent, scene, { menuText: "Open" })
            compare(item.menuText, "Open")
            compare(item.children[1].text, "Open")
        }

        function test_toolTipDefaultsToEmpty() {
            const tip = createTemporaryObject(toolTipComponent, scene)
            compare(tip.text, "")
            tip.text = "Hint"
            compare(tip.contentItem.text, "Hint")
        }
    }
}
