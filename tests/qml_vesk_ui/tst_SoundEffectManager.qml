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
        id: instancesModel
        ListModel {
            ListElement { eventId: "e1"; summary: "Thunder, act one"; isReady: true }
            ListElement { eventId: "e2"; summary: "Door slam, act two"; isReady: true }
            ListElement { eventId: "e3"; summary: "Still loading"; isReady: false }
        }
    }

    Component {
        id: emptyModel
        ListModel {}
    }

    Component {
        id: pageComponent
        SfxManagerTool {
            property var requests: []
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "SfxManagerTool"
        when: windowShown

        readonly property var requestSignals: ["playSfx", "stopSfx", "addSoundEffectInstanceClicked",
                                               "editSoundEffectInstanceClicked", "deleteSoundEffectInstanceClicked"]

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function model(component) {
            return createTemporaryObject(component, testCase)
        }

        // An active page over the test models; page.requests records every request in order.
        function openPage(sources, instances) {
            const page = createTemporaryObject(pageComponent, testCase, { availableSoundEffectsModel: sources })
            for (const name of requestSignals)
                page[name].connect((id) => page.requests.push([name, id]))
            if (instances)
                page.soundEffectInstancesModel = instances
            page.requestActivate()
            tryVerify(() => page.active)
            return page
        }

        function openFilledPage() {
            return openPage(model(sourcesModel), model(instancesModel))
        }

        function item(page, name) {
            const found = findChild(page.contentItem, name)
            verify(found, name)
            return found
        }

        function instanceRow(page, index) {
            const view = item(page, "soundEffectInstancesListView")
            tryVerify(() => view.itemAtIndex(index) !== null)
            return view.itemAtIndex(index)
        }

        function sourceRow(page, index) {
            const view = item(page, "availableSoundEffectsListView")
            tryVerify(() => view.itemAtIndex(index) !== null)
            return view.itemAtIndex(index)
        }

        function clickPlay(page, index) {
            mouseClick(findChild(instanceRow(page, index), "playButton"))
        }

        function clickSelect(page, index) {
            mouseClick(findChild(instanceRow(page, index), "selectionArea"), 10, 20)
        }

        function buttonStates(page) {
            return ["addButton", "editButton", "deleteButton"].map(name => item(page, name).enabled)
        }

        function test_opensWithFirstSourceAndInstanceSelected() {
            const page = openFilledPage()
            compare(page.title, "SFX Manager")
            compare(page.selectedSfxEffectId, "s1")
            compare(page.selectedSfxInstanceEventId, "e1")
            verify(item(page, "availableSoundEffectsListView").activeFocus)
            compare(buttonStates(page), [true, true, true])
        }

        function test_playingDisablesModificationUntilStopped_data() {
            return [
                { tag: "stop click", stop: (page) => clickPlay(page, 1) },
                { tag: "finished by the host", stop: (page) => page.sfxFinished("e2") }
            ]
        }

        function test_playingDisablesModificationUntilStopped(data) {
            const page = openFilledPage()
            const updates = spyOn(page, "playStateUpdated")
            const before = page.playing
            clickPlay(page, 1)
            compare(page.playing, ["e2"])
            verify(page.playing !== before)
            verify(findChild(instanceRow(page, 1), "playButton").playing)
            verify(!findChild(instanceRow(page, 0), "playButton").playing)
            compare(buttonStates(page), [false, false, false])
            compare(updates.count, 1)

            data.stop(page)
            compare(page.playing, [])
            verify(!findChild(instanceRow(page, 1), "playButton").playing)
            compare(buttonStates(page), [true, true, true])
            compare(updates.count, 2)
            const expected = [["playSfx", "e2"]]
            if (data.tag === "stop click")
                expected.push(["stopSfx", "e2"])
            compare(page.requests, expected)
        }

        function test_finishedReachesARowOutOfView() {
            const instances = model(emptyModel)
            for (let i = 1; i <= 40; ++i)
                instances.append({ eventId: "e" + i, summary: "Cue " + i, isReady: true })
            const page = openPage(model(sourcesModel), instances)
            clickPlay(page, 0)
            const view = item(page, "soundEffectInstancesListView")
            view.positionViewAtEnd()
            tryVerify(() => view.itemAtIndex(0) === null)
            page.sfxFinished("e1")
            compare(page.playing, [])
            verify(item(page, "editButton").enabled)
        }

        function test_finishedForAnIdNotPlayingKeepsTheList() {
            const page = openFilledPage()
            clickPlay(page, 0)
            page.sfxFinished("e2")
            compare(page.playing, ["e1"])
        }

        function test_buttonRequests_data() {
            return [
                { tag: "create", button: "addButton", requests: [["addSoundEffectInstanceClicked", "s1"]], selected: "e1" },
                { tag: "edit", button: "editButton",
                  requests: [["stopSfx", "e1"], ["editSoundEffectInstanceClicked", "e1"]], selected: "e1" },
                { tag: "delete", button: "deleteButton",
                  requests: [["stopSfx", "e1"], ["deleteSoundEffectInstanceClicked", "e1"]], selected: "" }
            ]
        }

        function test_buttonRequests(data) {
            const page = openFilledPage()
            const updates = spyOn(page, "playStateUpdated")
            mouseClick(item(page, data.button))
            compare(page.requests, data.requests)
            compare(page.selectedSfxInstanceEventId, data.selected)
            compare(updates.count, 1)
            const selected = data.selected !== ""
            compare(buttonStates(page), [true, selected, selected])
        }

        function test_selectionByClick() {
            const page = openFilledPage()
            const updates = spyOn(page, "playStateUpdated")
            const view = item(page, "soundEffectInstancesListView")
            clickSelect(page, 1)
            compare(page.selectedSfxInstanceEventId, "e2")
            compare(view.currentIndex, 1)
            verify(view.activeFocus)
            verify(updates.count > 0)

            // The selected row again, and a row that is not ready: nothing.
            updates.clear()
            item(page, "availableSoundEffectsListView").forceActiveFocus()
            clickSelect(page, 1)
            verify(view.activeFocus)
            mouseClick(instanceRow(page, 2), 10, 20)
            mouseClick(instanceRow(page, 2), instanceRow(page, 2).width - 15, 20)
            compare(updates.count, 0)
            compare(page.selectedSfxInstanceEventId, "e2")
            compare(page.playing, [])
            compare(page.requests, [])
        }

        function test_clickAfterDeleteSelectsTheCurrentRowAgain() {
            const page = openFilledPage()
            mouseClick(item(page, "deleteButton"))
            compare(page.selectedSfxInstanceEventId, "")
            clickSelect(page, 0)
            compare(page.selectedSfxInstanceEventId, "e1")
            verify(item(page, "deleteButton").enabled)
        }

        function test_doubleClickEditsOnlyWhileNothingPlays() {
            const page = openFilledPage()
            mouseDoubleClickSequence(findChild(instanceRow(page, 0), "selectionArea"), 10, 20)
            compare(page.requests, [["stopSfx", "e1"], ["editSoundEffectInstanceClicked", "e1"]])
            page.requests = []
            clickPlay(page, 1)
            mouseDoubleClickSequence(findChild(instanceRow(page, 0), "selectionArea"), 10, 20)
            compare(page.requests, [["playSfx", "e2"]])
        }

        function test_sourceRowRequests() {
            const page = openFilledPage()
            // The current source again only takes the focus.
            clickSelect(page, 1)
            mouseClick(sourceRow(page, 0))
            verify(item(page, "availableSoundEffectsListView").activeFocus)
            compare(page.selectedSfxInstanceEventId, "e2")
            mouseClick(sourceRow(page, 1))
            compare(page.selectedSfxEffectId, "s2")
            compare(page.selectedSfxInstanceEventId, "")
            mouseDoubleClickSequence(sourceRow(page, 1))
            // Space and double-click ask even while something plays.
            clickPlay(page, 0)
            item(page, "availableSoundEffectsListView").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(page.requests, [["addSoundEffectInstanceClicked", "s2"], ["playSfx", "e1"],
                                    ["addSoundEffectInstanceClicked", "s2"]])
            verify(!item(page, "addButton").enabled)
        }

        function test_spaceInInstanceListAsksForAnEdit() {
            const page = openFilledPage()
            clickPlay(page, 1)
            item(page, "soundEffectInstancesListView").forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(page.selectedSfxInstanceEventId, "e2")
            keyClick(Qt.Key_Space)
            compare(page.requests, [["playSfx", "e2"], ["stopSfx", "e2"], ["editSoundEffectInstanceClicked", "e2"]])
            // Playing is left to the host to end.
            compare(page.playing, ["e2"])
        }

        function test_noRequestWithoutAnId() {
            const page = openPage(model(emptyModel), model(emptyModel))
            compare(buttonStates(page), [false, false, false])
            item(page, "availableSoundEffectsListView").forceActiveFocus()
            keyClick(Qt.Key_Space)
            item(page, "soundEffectInstancesListView").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(page.requests, [])
            verify(page.visible)
        }

        function test_tabOrderFromTheSourceList_data() {
            return [
                { tag: "tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, target: "soundEffectInstancesListView" },
                { tag: "backtab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, target: "closeButton" }
            ]
        }

        function test_tabOrderFromTheSourceList(data) {
            const page = openFilledPage()
            tryVerify(() => item(page, "availableSoundEffectsListView").activeFocus)
            keyClick(data.key, data.modifiers)
            verify(item(page, data.target).activeFocus)
        }

        function test_everyCloseRequestsCloseOnce_data() {
            return [
                { tag: "close button", close: (page) => mouseClick(item(page, "closeButton")) },
                { tag: "escape", close: (page) => keyClick(Qt.Key_Escape) },
                { tag: "return", close: (page) => keyClick(Qt.Key_Return) },
                { tag: "return on a button", close: (page) => {
                    item(page, "editButton").forceActiveFocus()
                    keyClick(Qt.Key_Return)
                } },
                { tag: "window frame", close: (page) => page.close() }
            ]
        }

        function test_everyCloseRequestsCloseOnce(data) {
            const page = openFilledPage()
            const closes = spyOn(page, "requestClose")
            data.close(page)
            compare(closes.count, 1)
            verify(!page.visible)
        }

        function test_hostSwappingInstancesOnSelectionStillClearsIt() {
            const page = openFilledPage()
            const replacement = model(instancesModel)
            page.soundEffectSelected.connect(() => page.soundEffectInstancesModel = replacement)
            item(page, "availableSoundEffectsListView").currentIndex = 1
            compare(page.soundEffectInstancesModel, replacement)
            compare(page.selectedSfxInstanceEventId, "")
            compare(page.selectedSfxEffectId, "s2")
        }
    }
}
