import QtQuick
import QtQuick.Controls
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 600
    height: 400

    ListModel {
        id: effects
        ListElement { displayname: "Door Slam"; sfxid: "sfx-1" }
        ListElement { displayname: "Thunder"; sfxid: "sfx-2" }
        ListElement { displayname: "Phone Ring"; sfxid: "sfx-3" }
    }

    ListModel {
        id: outputPaths
        ListElement { path_name: "Main"; path_id: "main" }
        ListElement { path_name: "Stage Left"; path_id: "left" }
    }

    Component {
        id: toolComponent
        SfxPropertyTool {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "SfxPropertyTool"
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

        function shownTool(properties) {
            const tool = createTemporaryObject(toolComponent, scene, properties)
            tool.show()
            tool.requestActivate()
            tryVerify(() => tool.active)
            return tool
        }

        function okButton(tool) {
            return descendants(tool.contentItem).find(item => item.okButton !== undefined).okButton
        }

        function test_okEmitsTheEntry_data() {
            return [
                { tag: "empty fades", fadeIn: "", fadeOut: "", inMs: 0, outMs: 0 },
                { tag: "seconds", fadeIn: "2.5", fadeOut: "1", inMs: 2500, outMs: 1000 },
                { tag: "trailing unit", fadeIn: "1.5s", fadeOut: " 0.75", inMs: 1500, outMs: 750 },
                { tag: "not numbers", fadeIn: "abc", fadeOut: "-", inMs: 0, outMs: 0 },
                { tag: "truncated", fadeIn: "1.2345", fadeOut: "0.0009", inMs: 1234, outMs: 0 },
                { tag: "negative raised to zero", fadeIn: "-3", fadeOut: "-0.5", inMs: 0, outMs: 0 },
                { tag: "beyond the int range", fadeIn: "1e10", fadeOut: "Infinity", inMs: 2147483647, outMs: 2147483647 }
            ]
        }

        function test_okEmitsTheEntry(data) {
            const tool = shownTool({ fadeIn: data.fadeIn, fadeOut: data.fadeOut, commandIndex: 1, loop: true })
            const entries = spyOn(tool, "updateCustomAudioEntry")
            const closings = spyOn(tool, "toolClosing")
            let order = []
            tool.updateCustomAudioEntry.connect(() => order.push("entry"))
            tool.toolClosing.connect(() => order.push("closing"))
            mouseClick(okButton(tool))
            compare(entries.count, 1)
            compare(closings.count, 1)
            compare(order, ["entry", "closing"])
            verify(!tool.visible)
            const args = entries.signalArguments[0]
            compare(String(args[0]), "")
            compare(args[1], 1)
            fuzzyCompare(args[2], 0.501187, 1e-6)
            compare(args[3], 50)
            compare(args[4], data.inMs)
            compare(args[5], data.outMs)
            compare(args[6], true)
        }

        function test_volumeIsALinearGain_data() {
            return [
                { tag: "minimum", position: 0.04076220398, gain: 0.0001 },
                { tag: "zero mark", position: 0.7866278611, gain: 0.501187 },
                { tag: "half", position: 0.5, gain: 0.136 },
                { tag: "maximum", position: 1.0, gain: 1.0 }
            ]
        }

        function test_volumeIsALinearGain(data) {
            const tool = shownTool({ volume: data.position, pan: 20 })
            const entries = spyOn(tool, "updateCustomAudioEntry")
            tool.confirm()
            fuzzyCompare(entries.signalArguments[0][2], data.gain, data.gain * 0.01)
            compare(entries.signalArguments[0][3], 20)
        }

        function test_cancelAndCloseOnlyReportClosing_data() {
            return [
                { tag: "cancel", close: tool => mouseClick(descendants(tool.contentItem)
                                                           .find(item => item.cancelButton !== undefined).cancelButton) },
                { tag: "close button", close: tool => tool.close() }
            ]
        }

        function test_cancelAndCloseOnlyReportClosing(data) {
            const tool = shownTool({})
            const entries = spyOn(tool, "updateCustomAudioEntry")
            const closings = spyOn(tool, "toolClosing")
            data.close(tool)
            compare(entries.count, 0)
            compare(closings.count, 1)
            verify(!tool.visible)
        }

        function test_rowsFollowTheSourceKind_data() {
            return [
                { tag: "custom audio file", usesCustomAudioFile: true },
                { tag: "sound-effect source", usesCustomAudioFile: false }
            ]
        }

        function test_rowsFollowTheSourceKind(data) {
            const tool = shownTool({ usesCustomAudioFile: data.usesCustomAudioFile, effectModel: effects, eventId: "ev-7" })
            const items = descendants(tool.contentItem)
            const captions = items.filter(item => item.visible && item.elide !== undefined && item.parent.columns === 2)
                                  .map(item => item.text)
            compare(captions, ["Source File", "Command", "Volume", "Fade In (sec)", "Fade Out (sec)"])
            const fileInput = items.find(item => item.fileUrl !== undefined)
            const effectCombo = items.find(item => item.textRole === "displayname")
            const eventLabel = items.find(item => item.text === "Event ID:" && item.value !== undefined)
            compare(fileInput.visible, data.usesCustomAudioFile)
            compare(fileInput.nameFilters, ["WAV Files (*.wav)", "All files (*)"])
            compare(effectCombo.visible, !data.usesCustomAudioFile)
            compare(eventLabel.visible, !data.usesCustomAudioFile)
            compare(eventLabel.value, "ev-7")
            verify(items.find(item => item.checkboxTextStr === "Loop").visible)
            compare(tool.title, "Custom Audio Parameters")
        }

        function test_nameFollowsTheSourceUntilTyped() {
            const tool = shownTool({ usesCustomAudioFile: false, effectModel: effects })
            const closings = spyOn(tool, "toolClosing")
            tool.effectIdIndex = 1
            compare(tool.effectId, "sfx-2")
            compare(tool.name, "Thunder")
            tool.effectIdIndex = 2
            compare(tool.name, "Phone Ring")

            // The name row is hidden; show it to type as a user would.
            const nameInput = descendants(tool.contentItem).find(item => item.field !== undefined && item.text === "Phone Ring")
            nameInput.visible = true
            nameInput.field.forceActiveFocus()
            keyClick(Qt.Key_X)
            verify(tool.isNameDirty)
            compare(tool.name, "x")
            tool.effectIdIndex = 0
            compare(tool.name, "x")

            tool.close()
            compare(closings.count, 1)
            verify(!tool.isNameDirty)
            compare(tool.name, "Door Slam")
        }

        function test_outputPathIndexFromName() {
            const tool = shownTool({ outputPathsModel: outputPaths })
            tool.setOutputPathIndexFromName("left")
            compare(tool.outputPathIndex, 1)
            compare(tool.outputPath, "left")
            tool.setOutputPathIndexFromName("nowhere")
            compare(tool.outputPathIndex, -1)
        }

        function test_sizeFollowsTheColumn() {
            const tool = shownTool({})
            const column = descendants(tool.contentItem).find(item => item.spacing === 15 && item.anchors.margins === 25)
            compare(tool.width, column.implicitWidth + 50)
            compare(tool.height, column.implicitHeight + 50)
        }
    }
}
