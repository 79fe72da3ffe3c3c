import QtQuick
import QtQuick.Controls
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 600
    height: 400

    // The combo box and the two-column list read the theme of the placing document.
    VeskTheme { id: theme }

    Component {
        id: boxComponent
        CustomComboBox {
            width: 100
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    ListModel {
        id: barModel
        ListElement { bar: "1"; beats: 4 }
        ListElement { bar: "2"; beats: 3 }
        ListElement { bar: "3"; beats: 4 }
    }

    Component {
        id: twoColumnComponent
        CustomTwoColumnListView {
            width: 300
            height: 200
            model: ListModel {
                ListElement { first: "Desk"; second: "192.168.1.20:9000" }
                ListElement { first: "Lights"; second: "192.168.1.21:9000 and a very long address text" }
                ListElement { first: "Sound"; second: "192.168.1.22:9000" }
            }
        }
    }

    Component {
        id: tabBarComponent
        CustomTabBar {
            width: 500
            currentIndex: 1
            CustomTabButton { text: "Songs" }
            CustomTabButton { text: "Markers" }
            CustomTabButton { text: "Events" }
        }
    }

    // The drag handle takes its line's height from the placing document's statusLabel.
    Item {
        id: statusLabel
        height: 30
    }

    Component {
        id: dragComponent
        Item {
            property alias handle: handle
            Item {
                id: farLeft
                x: -1000
                width: 0
            }
            Item {
                id: column
                x: 50
                width: 40
            }
            HeaderLabelDrag {
                id: handle
                controlToLeft: column
                controlToFarLeft: farLeft
            }
        }
    }

    function childrenOf(item) {
        let list = []
        for (let i = 0; i < item.children.length; ++i)
            list.push(item.children[i])
        return list
    }

    function descendants(item) {
        let found = []
        for (const child of childrenOf(item))
            found = found.concat([child], descendants(child))
        return found
    }

    function popupScrollBar(list) {
        return childrenOf(list).find(child => child.color !== undefined && Qt.colorEqual(child.color, "#69696a"))
    }

    TestCase {
        id: testCase
        name: "CustomComboBox"
        when: windowShown

        function createBox(properties) {
            const box = createTemporaryObject(boxComponent, scene, properties)
            verify(box)
            return box
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function openWithSpace(box) {
            box.comboControl.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => box.choices.opened)
        }

        function rowTexts(box) {
            const list = box.comboControl.popup.contentItem
            let texts = []
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                texts.push(row ? scene.childrenOf(row.contentItem).find(child => child.elide !== undefined).text : "?")
            }
            return texts
        }

        function test_keysInOpenPopup_data() {
            return [
                { tag: "space takes the row silently", moves: [Qt.Key_Down, Qt.Key_Down], closeKey: Qt.Key_Space,
                  index: 3, activated: [] },
                { tag: "return takes the row", moves: [Qt.Key_Down, Qt.Key_Down], closeKey: Qt.Key_Return,
                  index: 3, activated: [3] },
                { tag: "return without moving", moves: [], closeKey: Qt.Key_Return, index: 1, activated: [1] },
                { tag: "enter after moving up", moves: [Qt.Key_Up], closeKey: Qt.Key_Enter, index: 0, activated: [0] },
                { tag: "up stops at the first row", moves: [Qt.Key_Up, Qt.Key_Up, Qt.Key_Up], closeKey: Qt.Key_Return,
                  index: 0, activated: [0] },
                { tag: "down stops at the last row", moves: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down],
                  closeKey: Qt.Key_Return, index: 4, activated: [4] }
            ]
        }

        function test_keysInOpenPopup(data) {
            const box = createBox({ model: ["a", "b", "c", "d", "e"], currentIndex: 1 })
            const activated = spyOn(box, "activated")
            openWithSpace(box)
            for (const key of data.moves)
                keyClick(key)
            if (data.moves.length > 0)
                verify(box.comboControl.arrowSelection)
            keyClick(data.closeKey)
            verify(!box.choices.visible)
            compare(box.currentIndex, data.index)
            compare(activated.signalArguments.map(args => args[0]), data.activated)
        }

        function test_closedBoxKeys() {
            const box = createBox({ model: ["a", "b", "c"], currentIndex: 1 })
            const activated = spyOn(box, "activated")
            const enterPressed = spyOn(box, "enterPressed")
            box.comboControl.forceActiveFocus()
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Down)
            compare(box.currentIndex, 1)
            verify(!box.choices.visible)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(enterPressed.count, 2)
            compare(activated.count, 0)
            verify(!box.choices.visible)
        }

        function test_clickOnRowActivates() {
            const box = createBox({ model: ["a", "b", "c"] })
            const activated = spyOn(box, "activated")
            openWithSpace(box)
            const list = box.comboControl.popup.contentItem
            // Clicked once the list is laid out, where its row is shown.
            waitForItemPolished(list)
            const row = list.itemAtIndex(2)
            waitForItemPolished(row)
            mouseClick(row)
            compare(box.currentIndex, 2)
            compare(activated.signalArguments.map(args => args[0]), [2])
            tryVerify(() => !box.choices.visible)
        }

        function test_popupWidth_data() {
            return [
                { tag: "as wide as the box", minimum: -1, width: 100 },
                { tag: "minimum wider than the box", minimum: 220, width: 220 },
                { tag: "minimum narrower than the box", minimum: 60, width: 100 }
            ]
        }

        function test_popupWidth(data) {
            const box = createBox({ model: ["a"], minimumPopupWidth: data.minimum })
            openWithSpace(box)
            compare(box.choices.width, data.width)
        }

        function test_rowTexts_data() {
            return [
                { tag: "strings with a text role", model: ["alpha", "beta"], role: "bar", texts: ["alpha", "beta"] },
                { tag: "maps with a text role", model: [{ bar: "12" }, { bar: "13" }], role: "bar", texts: ["12", "13"] },
                { tag: "list model with a text role", model: barModel, role: "bar", texts: ["1", "2", "3"] },
                { tag: "strings without a role", model: ["x", "y"], role: "", texts: ["x", "y"] },
                { tag: "entry without the role", model: [{ other: 1 }], role: "bar", texts: ["Undefined"] }
            ]
        }

        function test_rowTexts(data) {
            const box = createBox({ textRole: data.role, model: data.model })
            openWithSpace(box)
            compare(rowTexts(box), data.texts)
        }

        function test_values() {
            const devices = createBox({ model: [{ name: "Port A", id: "dev-a" }, { name: "Port B", id: "dev-b" }],
                                        textRole: "name", valueRole: "id" })
            compare(devices.indexOfValue("dev-b"), 1)
            compare(devices.indexOfValue("missing"), -1)
            compare(devices.valueAt(0), "dev-a")
            compare(devices.displayText, "Port A")
            const beats = createBox({ model: barModel, textRole: "bar", valueRole: "beats" })
            compare(beats.indexOfValue(3), 1)
            compare(beats.valueAt(2), 4)
            beats.currentIndex = 1
            compare(beats.currentValue, 3)
            verify(beats.isCompleted)
        }

        function test_popupY_data() {
            return [
                { tag: "room below", top: 100, popup: 300, bottom: 1080, y: 29 },
                { tag: "screen bottom example", top: 950, popup: 300, bottom: 1080, y: -176 },
                { tag: "exactly fits", top: 780, popup: 300, bottom: 1080, y: 29 },
                { tag: "one pixel over", top: 781, popup: 300, bottom: 1080, y: -7 }
            ]
        }

        function test_popupY(data) {
            const box = createBox({ model: ["a"] })
            compare(box.popupY(data.top, 30, data.popup, data.bottom), data.y)
        }

        function test_popupStaysInWindowNearItsBottom() {
            let model = []
            for (let i = 0; i < 6; ++i)
                model.push("row " + i)
            const box = createBox({ model: model, y: scene.height - 40 })
            openWithSpace(box)
            const top = box.choices.contentItem.mapToItem(null, 0, 0).y
            verify(box.choices.y < 0, "popup not moved up: " + box.choices.y)
            verify(top >= 0)
            verify(top + box.choices.height <= scene.Window.window.height)
        }

        function test_scrollBarDragWithWholeListVisible() {
            const box = createBox({ model: ["a", "b"] })
            openWithSpace(box)
            const list = box.comboControl.popup.contentItem
            const bar = scene.popupScrollBar(list)
            verify(bar)
            compare(bar.height, list.height)
            mouseDrag(bar, 5, 5, 0, 30)
            compare(list.contentY, 0)
            verify(!isNaN(list.contentY))
        }

        function test_scrollBarDragScrollsLongList() {
            let model = []
            for (let i = 0; i < 40; ++i)
                model.push("row " + i)
            const box = createBox({ model: model })
            openWithSpace(box)
            const list = box.comboControl.popup.contentItem
            const bar = scene.popupScrollBar(list)
            verify(bar.height < list.height)
            mouseDrag(bar, 5, 5, 0, list.height)
            tryVerify(() => list.contentY > 0)
            verify(list.contentY <= list.contentHeight - list.height + 1)
        }
    }

    TestCase {
        name: "CustomTwoColumnListView"
        when: windowShown

        function test_upAndDownStayInRange() {
            const list = createTemporaryObject(twoColumnComponent, scene)
            compare(list.currentIndex, 0)
            list.forceActiveFocus()
            keyClick(Qt.Key_Up)
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 2)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 2)
        }

        function test_clickSelectsAndFocuses() {
            const list = createTemporaryObject(twoColumnComponent, scene)
            list.currentIndex = -1
            mouseClick(list, 50, list.rowHeight * 1.5)
            compare(list.currentIndex, 1)
            verify(list.activeFocus)
        }

        function test_secondColumnWidthAndElide() {
            const list = createTemporaryObject(twoColumnComponent, scene, { colWidths: [100, 120] })
            const row = list.itemAtIndex(1)
            const second = scene.childrenOf(scene.childrenOf(row).find(child => child.spacing !== undefined))[2]
            compare(second.width, 120)
            verify(second.truncated)
        }
    }

    TestCase {
        name: "CustomTabBar"
        when: windowShown

        function test_bottomLinesLeaveCurrentTabOpen() {
            const bar = createTemporaryObject(tabBarComponent, scene)
            const before = findChild(bar, "lineBeforeCurrentTab")
            const after = findChild(bar, "lineAfterCurrentTab")
            const current = bar.currentTab
            verify(current.isSelected)
            compare(before.x, 0)
            compare(before.width, current.x)
            compare(after.x, current.x + current.width)
            const tabsEnd = after.x + after.width - 1
            const tabBar = scene.descendants(bar).find(child => child.contentData !== undefined)
            compare(tabsEnd, tabBar.contentWidth)
            verify(current.x > 0)
        }

        function test_noCurrentTabDrawsNoLines() {
            const bar = createTemporaryObject(tabBarComponent, scene, { currentIndex: -1 })
            verify(!findChild(bar, "lineBeforeCurrentTab").visible)
            verify(!findChild(bar, "lineAfterCurrentTab").visible)
        }
    }

    TestCase {
        name: "HeaderLabelDrag"
        when: windowShown

        function test_dragLimitsOnlyWhileDragging() {
            const fixture = createTemporaryObject(dragComponent, scene)
            const handle = fixture.handle
            compare(handle.x, 93)
            const area = scene.childrenOf(handle).find(child => child.drag !== undefined)
            mousePress(area, 4, 10)
            for (let step = 1; step <= 10; ++step)
                mouseMove(area, 4 + step * 10, 10, -1, Qt.LeftButton)
            verify(handle.x + 1000 - 3 + 1 > 1024)
            compare(handle.desiredWidth, 1024)
            mouseRelease(area, 4 + 100, 10)
            compare(handle.desiredWidth, handle.x + 1000 - 3 + 1)
            verify(handle.desiredWidth > 1024)
        }

        function test_noShorterThanMinimum() {
            const fixture = createTemporaryObject(dragComponent, scene)
            const handle = fixture.handle
            handle.minWidth = 45
            handle.controlToFarLeft = handle.controlToLeft
            const area = scene.childrenOf(handle).find(child => child.drag !== undefined)
            mousePress(area, 4, 10)
            for (let step = 1; step <= 3; ++step)
                mouseMove(area, 4 - step * 10, 10, -1, Qt.LeftButton)
            mouseRelease(area, 4 - 30, 10)
            verify(handle.x < 93)
            compare(handle.desiredWidth, 45)
        }
    }
}
