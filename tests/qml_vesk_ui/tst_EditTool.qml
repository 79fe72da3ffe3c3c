import QtQuick
import QtQuick.Controls
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 600
    height: 400

    // The panel, the label and the combo boxes read the theme of the placing document.
    VeskTheme { id: theme }

    Component {
        id: growingTool
        EditTool {
            property int growth: 0
            width: 450 + growth
            height: 260 + growth
        }
    }

    Component {
        id: panelComponent
        BarAndBeatPanel {
            objectName: "barAndBeatPanel"
        }
    }

    Component {
        id: toolWithPanel
        EditTool {
            property alias panel: panel
            BarAndBeatPanel {
                id: panel
                objectName: "barAndBeatPanel"
            }
        }
    }

    Component {
        id: eventIdComponent
        EventIdLabel {
            width: 300
        }
    }

    Component {
        id: pasteTarget
        TextEdit {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "EditToolAndPanel"
        when: windowShown

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function descendants(item) {
            let found = []
            for (let i = 0; i < item.children.length; ++i)
                found = found.concat([item.children[i]], descendants(item.children[i]))
            return found
        }

        function visibleTexts(item) {
            return descendants(item).filter(child => child.visible && child.elide !== undefined
                                            && child.parent.objectName.endsWith("Column"))
                                    .map(child => child.text)
        }

        function bars(count) {
            let model = []
            for (let i = 1; i <= count; ++i)
                model.push({ bar: String(i), beats: 4 })
            return model
        }

        function test_toolSizeFixedAtCompletion() {
            const tool = createTemporaryObject(growingTool, scene)
            compare(tool.title, "Edit Tool")
            compare(tool.modality, Qt.ApplicationModal)
            compare(tool.theme.bevel_width, 1)
            tool.growth = 50
            compare(tool.minimumWidth, 450)
            compare(tool.maximumWidth, 450)
            compare(tool.minimumHeight, 260)
            compare(tool.maximumHeight, 260)
        }

        function test_toolClosingEmitsWindowClosing() {
            const tool = createTemporaryObject(growingTool, scene)
            const closing = spyOn(tool, "windowClosing")
            tool.visible = true
            tool.close()
            compare(closing.count, 1)
            verify(!tool.visible)
        }

        function test_panelTakesThemeOfTheTool() {
            const tool = createTemporaryObject(toolWithPanel, scene)
            const label = descendants(tool.panel).find(item => item.text === "In Bar")
            verify(label)
            compare(label.color, tool.theme.default_text_color)
            compare(label.font.pixelSize, 14)
        }

        function test_panelCaptions_data() {
            return [
                { tag: "position", hasDuration: false, hasMicroshift: false, captions: ["Bar", "Beat"] },
                { tag: "position with shift", hasDuration: false, hasMicroshift: true, captions: ["Bar", "Beat", "Microshift"] },
                { tag: "range", hasDuration: true, hasMicroshift: false, captions: ["In Bar", "Out Bar", "In Beat", "Out Beat"] },
                { tag: "range with shift", hasDuration: true, hasMicroshift: true,
                  captions: ["In Bar", "Out Bar", "In Beat", "Out Beat", "In Shift", "Out Microshift"] }
            ]
        }

        function test_panelCaptions(data) {
            const panel = createTemporaryObject(panelComponent, scene,
                                                { hasDuration: data.hasDuration, hasMicroshift: data.hasMicroshift })
            compare(visibleTexts(panel), data.captions)
            compare(findChild(panel, "outBarInput").visible, data.hasDuration)
            compare(findChild(panel, "outBeatInput").visible, data.hasDuration)
        }

        function test_userPickRequestsBeatsWithoutChange() {
            const panel = createTemporaryObject(panelComponent, scene)
            const inBar = findChild(panel, "inBarInput")
            inBar.model = bars(5)
            inBar.currentIndex = 2
            const requests = spyOn(panel, "inBeatInputUpdateRequest")
            const changes = spyOn(panel, "inBarInputChanged")
            inBar.comboControl.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => inBar.choices.opened)
            keyClick(Qt.Key_Return)
            compare(requests.count, 1)
            compare(requests.signalArguments[0][0], 2)
            compare(changes.count, 0)
            compare(panel.inBar, "3")
        }

        function test_controllerIndexChangeEmitsChangeOnly() {
            const panel = createTemporaryObject(panelComponent, scene)
            const changed = {
                inBarInput: spyOn(panel, "inBarInputChanged"), inBeatInput: spyOn(panel, "inBeatInputChanged"),
                outBarInput: spyOn(panel, "outBarInputChanged"), outBeatInput: spyOn(panel, "outBeatInputChanged")
            }
            const requests = [spyOn(panel, "inBeatInputUpdateRequest"), spyOn(panel, "outBeatInputUpdateRequest")]
            for (const name in changed) {
                const box = findChild(panel, name)
                box.model = bars(4)
                box.currentIndex = 3
                verify(changed[name].count > 0, name)
            }
            compare(requests[0].count, 0)
            compare(requests[1].count, 0)
        }

        function test_outBarPickRequestsOutBeats() {
            const panel = createTemporaryObject(panelComponent, scene)
            const outBar = findChild(panel, "outBarInput")
            outBar.model = bars(3)
            const requests = spyOn(panel, "outBeatInputUpdateRequest")
            outBar.comboControl.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => outBar.choices.opened)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(requests.count, 1)
            compare(requests.signalArguments[0][0], 1)
            compare(panel.outBar, "2")
        }

        function test_selectAll() {
            const panel = createTemporaryObject(panelComponent, scene, { showSelectAll: true })
            findChild(panel, "inBarInput").model = bars(12)
            findChild(panel, "outBarInput").model = bars(12)
            findChild(panel, "inBeatInput").model = ["1", "2", "3"]
            findChild(panel, "outBeatInput").model = []
            const button = descendants(panel).find(item => item.text === "Select All")
            verify(button.visible)
            mouseClick(button)
            compare(findChild(panel, "inBarInput").currentIndex, 0)
            compare(findChild(panel, "inBeatInput").currentIndex, 0)
            compare(findChild(panel, "outBarInput").currentIndex, 11)
            compare(findChild(panel, "outBeatInput").currentIndex, -1)
            compare(panel.outBar, "12")
        }

        function test_enterInClosedBoxPressesEnter() {
            const panel = createTemporaryObject(panelComponent, scene)
            const pressEnter = spyOn(panel, "pressEnter")
            for (const name of ["inBarInput", "inBeatInput", "outBarInput", "outBeatInput"]) {
                const box = findChild(panel, name)
                box.model = ["1", "2"]
                box.comboControl.forceActiveFocus()
                keyClick(Qt.Key_Return)
                keyClick(Qt.Key_Enter)
            }
            compare(pressEnter.count, 8)
        }

        function test_microshift() {
            const panel = createTemporaryObject(panelComponent, scene, { hasMicroshift: true })
            panel.setInMicroshiftMinMax(-5, 5)
            panel.setOutMicroshiftMinMax(0, 10)
            compare(panel.inMinMicroshift, -5)
            compare(panel.inMaxMicroshift, 5)
            compare(panel.outMaxMicroshift, 10)
            panel.inShift = 2.6
            compare(panel.inMicroshiftValue, 2.6)
            const tip = findTip(panel)
            compare(tip.text, "Value: 3")
            panel.inShiftEnabled = false
            verify(!panel.inShiftEnabled)
        }

        // The In slider's tool tip: a popup parented to the slider.
        function findTip(panel) {
            for (const item of descendants(panel)) {
                for (let i = 0; item.data && i < item.data.length; ++i) {
                    const child = item.data[i]
                    if (child.delay !== undefined && child.text !== undefined && String(child.text).startsWith("Value: "))
                        return child
                }
            }
            return null
        }

        function test_eventIdCopies_data() {
            return [
                { tag: "empty", value: "", shown: "(none)" },
                { tag: "identifier", value: "vamp-12", shown: "vamp-12" }
            ]
        }

        function test_eventIdCopies(data) {
            const label = createTemporaryObject(eventIdComponent, scene, { value: data.value })
            const idText = descendants(label).find(item => item.readOnly === true)
            const notice = descendants(label).find(item => item.text === "Copied!")
            compare(idText.text, data.shown)
            verify(!notice.visible)
            mouseClick(idText)
            verify(notice.visible)
            const target = createTemporaryObject(pasteTarget, scene)
            target.paste()
            compare(target.text, data.shown)
        }

        function test_eventIdNoticeNotRestartedBySecondClick() {
            const label = createTemporaryObject(eventIdComponent, scene, { value: "x" })
            const idText = descendants(label).find(item => item.readOnly === true)
            const notice = descendants(label).find(item => item.text === "Copied!")
            mouseClick(idText)
            wait(600)
            mouseClick(idText)
            verify(notice.visible)
            // Hidden 1000 ms after the first click, not 1000 ms after the second.
            tryVerify(() => !notice.visible, 700)
        }
    }
}
