import QtQuick
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 200
    height: 200

    Component {
        id: sourcesModel
        ListModel {
            ListElement { sfxid: "s1"; displayname: "Thunder" }
            ListElement { sfxid: "s2"; displayname: "Door slam" }
        }
    }

    Component {
        id: pathsModel
        ListModel {
            ListElement { path_name: "Main"; path_id: "p1" }
            ListElement { path_name: "Monitors"; path_id: "p2" }
        }
    }

    Component {
        id: toolComponent
        StandaloneSfxTool {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "StandaloneSfxTool"
        when: windowShown

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function createTool(properties) {
            const tool = createTemporaryObject(toolComponent, testCase, properties || {})
            tool.effectModel = createTemporaryObject(sourcesModel, testCase)
            return tool
        }

        function show(tool) {
            tool.visible = true
            tool.requestActivate()
            tryVerify(() => tool.active)
        }

        // Spies on both requests and on closing; ok() presses OK and returns the one request.
        function spies(tool) {
            return { create: spyOn(tool, "createRequest"), change: spyOn(tool, "changeRequest"),
                     closing: spyOn(tool, "toolClosing") }
        }

        function okArguments(tool) {
            const spy = spies(tool)
            findChild(tool.contentItem, "editButtons").okayClicked()
            compare(spy.create.count + spy.change.count, 1)
            compare(spy.closing.count, 1)
            verify(!tool.visible)
            return Array.from((spy.create.count ? spy.create : spy.change).signalArguments[0])
        }

        function typeInto(field, text) {
            field.field.forceActiveFocus()
            tryVerify(() => field.field.activeFocus)
            for (const character of text)
                keyClick(character)
        }

        function nameField(tool) {
            return findChild(tool.contentItem, "nameInput")
        }

        function test_titleAndRequestFollowIsEdit_data() {
            return [
                { tag: "create", isEdit: false, title: "Create Instance", request: "createRequest" },
                { tag: "edit", isEdit: true, title: "Edit Instance", request: "changeRequest" }
            ]
        }

        function test_titleAndRequestFollowIsEdit(data) {
            const tool = createTool({ isEdit: !data.isEdit })
            tool.isEdit = data.isEdit
            compare(tool.title, data.title)
            compare(tool.modality, Qt.ApplicationModal)
            const requests = spyOn(tool, data.request)
            show(tool)
            okArguments(tool)
            compare(requests.count, 1)
        }

        function test_defaultsAsEmitted() {
            const tool = createTool()
            show(tool)
            const args = okArguments(tool)
            compare(args.length, 11)
            compare(args[0], "Thunder")
            compare(args[1], "")
            compare(args[2], -1)
            compare(args[3], "s1")
            compare(args[4], 0)
            fuzzyCompare(args[5], 0.136, 0.001)
            compare(args[6], 50)
            compare(args[7], 50)
            compare(args.slice(8), [0, 0, 0])
        }

        function test_hostValuesAsEmitted() {
            const tool = createTool({ isEdit: true, eventId: "e9" })
            tool.outputPathsModel = createTemporaryObject(pathsModel, testCase)
            tool.setOutputPathIndexFromName("p2")
            tool.effectIdIndex = 1
            tool.pan = 20
            tool.reverb = 70.9
            tool.fadeIn = "2.5"
            tool.fadeOut = "0.25"
            tool.loop = true
            show(tool)
            compare(tool.outputPathIndex, 1)
            compare(tool.effectText, "Door slam")
            const args = okArguments(tool)
            compare(args.slice(0, 5), ["Door slam", "p2", 1, "s2", 1])
            compare(args.slice(6), [20, 70, 2500, 250, -1])
        }

        function test_fadeTimes_data() {
            return [
                { tag: "decimal", text: "2.5", ms: 2500 },
                { tag: "unit after the number", text: "1.5s", ms: 1500 },
                { tag: "leading blanks", text: "  3", ms: 3000 },
                { tag: "fraction of a millisecond cut", text: "1.2345", ms: 1234 },
                { tag: "empty", text: "", ms: 0 },
                { tag: "not a number", text: "abc", ms: 0 },
                { tag: "negative raised to zero", text: "-2", ms: 0 },
                { tag: "beyond an int held at its limit", text: "1e12", ms: 2147483647 }
            ]
        }

        function test_fadeTimes(data) {
            const tool = createTool({ fadeIn: data.text, fadeOut: data.text })
            show(tool)
            const args = okArguments(tool)
            compare(args[8], data.ms)
            compare(args[9], data.ms)
        }

        function test_volumeAsLinearGain_data() {
            return [
                { tag: "minimum, -80 dB", position: 0.04076220398, gain: 0.0001 },
                { tag: "zero mark, -6 dB", position: 0.7866278611, gain: 0.501187 },
                { tag: "maximum, 0 dB", position: 1.0, gain: 1.0 }
            ]
        }

        function test_volumeAsLinearGain(data) {
            const tool = createTool({ volume: data.position })
            show(tool)
            fuzzyCompare(okArguments(tool)[5], data.gain, 0.000001)
        }

        function test_sliderToolTips() {
            const tool = createTool()
            compare(findChild(tool, "volumeToolTip").text, "Value: -17.3 dB")
            tool.pan = 37.5
            compare(findChild(tool, "panToolTip").text, "Value: 37.50")
        }

        function test_keysInTheNameField_data() {
            return [
                { tag: "return confirms", key: Qt.Key_Return, requests: 1 },
                { tag: "escape cancels", key: Qt.Key_Escape, requests: 0 }
            ]
        }

        function test_keysInTheNameField(data) {
            const tool = createTool()
            show(tool)
            const spy = spies(tool)
            nameField(tool).field.forceActiveFocus()
            tryVerify(() => nameField(tool).field.activeFocus)
            keyClick(data.key)
            compare(spy.create.count, data.requests)
            compare(spy.closing.count, 1)
            verify(!tool.visible)
        }

        function test_closeButtonEmitsClosingOnce() {
            const tool = createTool()
            show(tool)
            const spy = spies(tool)
            tool.close()
            compare(spy.closing.count, 1)
            compare(spy.create.count, 0)
        }

        function test_nameFollowsTheSourceUntilTyped() {
            const tool = createTool()
            show(tool)
            compare(tool.name, "Thunder")
            tool.effectIdIndex = 1
            compare(tool.name, "Door slam")

            typeInto(nameField(tool), "Storm")
            verify(tool.isNameDirty)
            tool.effectIdIndex = 0
            compare(tool.name, "Storm")

            // Cancel keeps the typed name for the next showing.
            findChild(tool.contentItem, "editButtons").cancelClicked()
            show(tool)
            compare(tool.name, "Storm")

            // Closing by the frame forgets it.
            tool.close()
            verify(!tool.isNameDirty)
            compare(tool.name, "Thunder")
        }

        function test_hostNameReplacesTheRule() {
            const tool = createTool()
            tool.name = "Given"
            tool.effectIdIndex = 1
            compare(tool.name, "Given")
            compare(okArguments(tool)[0], "Given")
        }
    }
}
