import QtQuick
import QtQuick.Controls
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 600
    height: 400

    // GraphicButton and ModeTabButton read the theme of the placing document.
    VeskTheme { id: theme }

    Component {
        id: editButtonsComponent
        StandardEditButtons {
            width: 300
        }
    }

    Component {
        id: graphicButtonComponent
        GraphicButton {
            text: "Vamp"
        }
    }

    Component {
        id: flatButtonComponent
        FlatButton {
            text: "Browse"
            // The offscreen platform offers no hover by default.
            hoverEnabled: true
        }
    }

    Component {
        id: barComponent
        BubbleButtonBar {
            BubbleButton {}
            BubbleButton {}
            BubbleButton {}
        }
    }

    Component {
        id: bubbleComponent
        BubbleButton {
            imageSource: "qrc:/images/info_icon.svg"
        }
    }

    Component {
        id: checkboxComponent
        CustomCheckbox {}
    }

    Component {
        id: tabBarComponent
        TabBar {
            width: 400
            ModeTabButton { text: "Play"; hoverEnabled: true }
            CustomTabButton { text: "Edit"; hoverEnabled: true }
            TabButtom { text: "Old"; hoverEnabled: true }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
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

    TestCase {
        id: testCase
        name: "Buttons"
        when: windowShown

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function test_editButtonKeys_data() {
            return [
                { tag: "return on OK", focus: "okButton", key: Qt.Key_Return, okay: 1, cancel: 0 },
                { tag: "return on Cancel", focus: "cancelButton", key: Qt.Key_Return, okay: 1, cancel: 0 },
                { tag: "escape on OK", focus: "okButton", key: Qt.Key_Escape, okay: 0, cancel: 1 },
                { tag: "escape on Cancel", focus: "cancelButton", key: Qt.Key_Escape, okay: 0, cancel: 1 },
                { tag: "return on the pair", focus: "", key: Qt.Key_Return, okay: 1, cancel: 0 }
            ]
        }

        function test_editButtonKeys(data) {
            const pair = createTemporaryObject(editButtonsComponent, scene)
            const okay = spyOn(pair, "okayClicked")
            const cancel = spyOn(pair, "cancelClicked")
            if (data.focus)
                pair[data.focus].forceActiveFocus()
            else
                pair.forceActiveFocus()
            keyClick(data.key)
            compare(okay.count, data.okay)
            compare(cancel.count, data.cancel)
        }

        function test_editButtonsLook() {
            const pair = createTemporaryObject(editButtonsComponent, scene)
            tryCompare(pair.cancelButton, "width", 80)
            tryCompare(pair.okButton, "width", 80)
            compare(pair.cancelButton.text, "Cancel")
            compare(pair.okButton.text, "OK")
            verify(pair.okButton.isDefault)
            const okay = spyOn(pair, "okayClicked")
            mouseClick(pair.okButton)
            compare(okay.count, 1)
        }

        function test_graphicButtonHeight_data() {
            return [
                { tag: "no image", image: "", showImage: true, height: 18 },
                { tag: "image", image: "qrc:/images/info_icon.svg", showImage: true, height: 42 },
                { tag: "image hidden", image: "qrc:/images/info_icon.svg", showImage: false, height: 18 }
            ]
        }

        function test_graphicButtonHeight(data) {
            const button = createTemporaryObject(graphicButtonComponent, scene,
                                                 { imageSource: data.image, showImage: data.showImage })
            compare(button.height, data.height)
            compare(button.width, 64)
        }

        function test_graphicButtonFocusAndReturn() {
            const button = createTemporaryObject(graphicButtonComponent, scene)
            const inner = childrenOf(button).find(child => child.focusPolicy !== undefined)
            const clicked = spyOn(button, "clicked")
            mouseClick(button)
            compare(clicked.count, 1)
            verify(!inner.activeFocus)
            inner.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(clicked.count, 2)
        }

        function test_flatButtonToolTip() {
            const button = createTemporaryObject(flatButtonComponent, scene)
            mouseMove(button, 5, 5)
            wait(700)
            verify(!button.toolTip.visible)
            button.toolTip.text = "Choose a folder"
            mouseMove(button, 6, 6)
            tryVerify(() => button.toolTip.visible)
            compare(button.toolTip.delay, 500)
        }

        // The popup exists only from the hover until it has closed, and shows the button's text.
        function test_toolTipPopupIsMadeOnHoverAndDroppedAfterClosing() {
            const button = createTemporaryObject(flatButtonComponent, scene)
            button.toolTip.text = "Choose a folder"
            compare(findChild(button, "toolTipPopup"), null)
            mouseMove(button, 5, 5)
            tryVerify(() => findChild(button, "toolTipPopup") !== null)
            const popup = findChild(button, "toolTipPopup")
            compare(popup.delay, 500)
            tryVerify(() => popup.opened)
            compare(popup.text, "Choose a folder")
            // Placed against the whole button, as a tool tip declared in it was.
            compare(Qt.size(popup.parent.width, popup.parent.height), Qt.size(button.width, button.height))
            mouseMove(scene, scene.width - 1, scene.height - 1)
            tryVerify(() => findChild(button, "toolTipPopup") === null)
            mouseMove(button, 5, 5)
            tryVerify(() => findChild(button, "toolTipPopup") !== null && findChild(button, "toolTipPopup").opened)
        }

        function test_flatButtonColours_data() {
            return [
                { tag: "default at rest", isDefault: true, enabled: true, hover: false, colour: "#26a5de" },
                { tag: "default focused", isDefault: true, enabled: true, hover: true, colour: Qt.lighter("#26a5de", 1.25) },
                { tag: "plain at rest", isDefault: false, enabled: true, hover: false, colour: "#525252" },
                { tag: "default disabled", isDefault: true, enabled: false, hover: false, colour: Qt.lighter("#525252", 0.8) }
            ]
        }

        function test_flatButtonColours(data) {
            const button = createTemporaryObject(flatButtonComponent, scene,
                                                 { isDefault: data.isDefault, enabled: data.enabled })
            if (data.hover)
                button.forceActiveFocus()
            compare(String(button.background.color), String(Qt.color(data.colour)))
        }

        function test_bubbleBarGeometry() {
            const bar = createTemporaryObject(barComponent, scene)
            compare(bar.width, 158)
            compare(bar.height, 52)
            const frame = childrenOf(bar).find(child => child.border !== undefined)
            compare(frame.x, 0)
            compare(frame.width, 160)
            compare(frame.height, 54)
        }

        function test_bubbleButtonReturnClicks() {
            const button = createTemporaryObject(bubbleComponent, scene)
            compare(button.width, 52)
            const clicked = spyOn(button, "clicked")
            button.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(clicked.count, 1)
        }

        function test_bubbleButtonIcons_data() {
            return [
                { tag: "plain", toggled: false, toggledSource: "qrc:/images/error_icon.svg", colorOn: true, enabled: true,
                  icon: "qrc:/images/info_icon.svg", tint: false },
                { tag: "toggled without own icon", toggled: true, toggledSource: undefined, colorOn: true, enabled: true,
                  icon: "qrc:/images/info_icon.svg", tint: true },
                { tag: "toggled with own icon", toggled: true, toggledSource: "qrc:/images/error_icon.svg", colorOn: false,
                  enabled: true, icon: "qrc:/images/error_icon.svg", tint: false },
                { tag: "toggled but disabled", toggled: true, toggledSource: undefined, colorOn: true, enabled: false,
                  icon: "qrc:/images/info_icon.svg", tint: false }
            ]
        }

        function test_bubbleButtonIcons(data) {
            const properties = { toggled: data.toggled, colorToggledOn: data.colorOn, enabled: data.enabled }
            if (data.toggledSource !== undefined)
                properties.toggledOnImageSource = data.toggledSource
            const button = createTemporaryObject(bubbleComponent, scene, properties)
            const items = descendants(button.contentItem)
            const icon = items.find(item => item.fillMode !== undefined)
            const tint = items.find(item => item.saturation !== undefined)
            compare(String(icon.source), data.icon)
            compare(tint.visible, data.tint)
        }

        function test_radiantHighlight() {
            const button = createTemporaryObject(bubbleComponent, scene, { radiant: true })
            const radiance = descendants(button.background).find(item => item.saturation !== undefined)
            verify(radiance.visible)
            button.enabled = false
            verify(!radiance.visible)
            const frozen = radiance.lightness
            wait(150)
            compare(radiance.lightness, frozen)
            button.enabled = true
            verify(radiance.visible)
            tryVerify(() => radiance.lightness !== frozen)
        }

        // The pulse is stepped at most every 33 ms, so it never asks for more than 30 frames a
        // second; a load can only make it step less often.
        function test_radiantPulseStepsAtMostThirtyTimesASecond() {
            const button = createTemporaryObject(bubbleComponent, scene, { radiant: true })
            const radiance = descendants(button.background).find(item => item.saturation !== undefined)
            let steps = 0
            const countStep = () => ++steps
            radiance.lightnessChanged.connect(countStep)
            const started = Date.now()
            tryVerify(() => steps >= 8, 5000)
            const elapsedMs = Date.now() - started
            radiance.lightnessChanged.disconnect(countStep)
            verify(steps <= elapsedMs / 33 + 2, steps + " steps in " + elapsedMs + " ms")
        }

        function test_checkboxLabel_data() {
            return [
                { tag: "plain", label: "Allow incoming OSC connections", shown: "Allow incoming OSC connections" },
                { tag: "markup shown literally", label: "<b>Loud</b> & clear", shown: "&lt;b&gt;Loud&lt;/b&gt; &amp; clear" }
            ]
        }

        function test_checkboxLabel(data) {
            const box = createTemporaryObject(checkboxComponent, scene, { checkboxTextStr: data.label })
            compare(box.text, "<font color='" + String(theme.default_text_color) + "'>" + data.shown + "</font>")
            verify(!box.checked)
            compare(box.indicator.color, Qt.color("white"))
            const tick = childrenOf(box.indicator).find(item => item.requestPaint !== undefined)
            verify(!tick.visible)
            box.toggle()
            verify(tick.visible)
            compare(box.indicator.color, Qt.color("steelblue"))
        }

        function test_tabsFollowTheBar() {
            const bar = createTemporaryObject(tabBarComponent, scene)
            const tabs = [bar.itemAt(0), bar.itemAt(1), bar.itemAt(2)]
            compare(tabs.map(tab => tab.isSelected), [true, false, false])
            bar.currentIndex = 1
            compare(tabs.map(tab => tab.isSelected), [false, true, false])
            verify(tabs[1].font.bold)
            verify(!tabs[0].contentItem.font.bold)
            compare(tabs[0].height, 35)
            mouseClick(tabs[0])
            compare(bar.currentIndex, 0)
        }

        function test_customTabHover_data() {
            return [
                { tag: "no hover effect", showHoverEffect: false, colour: theme.default_bg_unselected_color, strip: "transparent" },
                { tag: "hover effect", showHoverEffect: true, colour: theme.default_bg_hover_color, strip: "dimgray" }
            ]
        }

        function test_customTabHover(data) {
            const bar = createTemporaryObject(tabBarComponent, scene)
            const tab = bar.itemAt(1)
            tab.showHoverEffect = data.showHoverEffect
            mouseMove(tab, tab.width / 2, tab.height / 2)
            tryVerify(() => tab.hovered)
            compare(tab.background.color, data.colour)
            const strip = childrenOf(tab.background).find(item => item.height === 3)
            verify(strip.visible)
            compare(strip.color, Qt.color(data.strip))
        }
    }
}
