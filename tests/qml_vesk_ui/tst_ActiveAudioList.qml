import QtQuick
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 400
    height: 400

    // A host's player: rows as a list model, play and stop as methods, calls recorded.
    Component {
        id: playerModel
        ListModel {
            property var calls: []

            function playTrack(playerId) {
                calls.push(["playTrack", playerId])
            }

            function stopTrack(playerId, isUrgent) {
                calls.push(["stopTrack", playerId, isUrgent])
            }
        }
    }

    Component {
        id: listComponent
        ActiveAudioList {
            width: 400
            height: 300
        }
    }

    Component {
        id: playButtonComponent
        SfxPlayButton {
            width: 24
            height: 24
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "ActiveAudioList"
        when: windowShown

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function track(overrides) {
            const row = { id: 7, name: "Thunder", isPlaying: false, isPinned: false, progress: 0, duration: 200 }
            for (const key in overrides)
                row[key] = overrides[key]
            return row
        }

        // A list over a model holding the given rows; returns the list, the model and row 0.
        function createList(rows) {
            const model = createTemporaryObject(playerModel, testCase)
            for (const row of rows)
                model.append(row)
            const list = createTemporaryObject(listComponent, scene, { model: model })
            const view = findChild(list, "activeAudioList")
            tryVerify(() => view.itemAtIndex(0) !== null)
            return { list: list, model: model, row: view.itemAtIndex(0) }
        }

        function part(row, name) {
            const item = findChild(row, name)
            verify(item, name)
            return item
        }

        function test_formatTime_data() {
            return [
                { tag: "zero", time: 0, text: "0:00" },
                { tag: "seconds padded", time: 65.9, text: "1:05" },
                { tag: "ten seconds", time: 10, text: "0:10" },
                { tag: "an hour in minutes", time: 3600, text: "60:00" }
            ]
        }

        function test_formatTime(data) {
            const fixture = createList([track({})])
            compare(fixture.row.formatTime(data.time), data.text)
        }

        function test_rowTexts_data() {
            return [
                { tag: "named, half played", row: { name: "Thunder", progress: 0.5, duration: 200 },
                  name: "Thunder", time: "1:40 / 3:20" },
                { tag: "no name", row: { name: "" }, name: "Name not set", time: "0:00 / 3:20" },
                { tag: "no duration", row: { progress: 0.5, duration: 0 }, name: "Thunder", time: "0:00 / 0:00" }
            ]
        }

        function test_rowTexts(data) {
            const fixture = createList([track(data.row)])
            compare(part(fixture.row, "displayName").text, data.name)
            compare(part(fixture.row, "timeDisplay").text, data.time)
        }

        function test_rowSizeAndTheme() {
            const fixture = createList([track({})])
            const view = findChild(fixture.list, "activeAudioList")
            compare(fixture.row.height, 40)
            verify(fixture.row.width < view.width)
            compare(fixture.row.theme, fixture.list.theme)
            compare(fixture.row.background, part(fixture.row, "audioBackground"))
        }

        function test_seekClick_data() {
            return [
                { tag: "within the first second", duration: 200, fraction: 0.003, progress: 0 },
                { tag: "within the last second", duration: 200, fraction: 0.998, progress: 1 },
                { tag: "middle", duration: 200, fraction: 0.5, progress: 0.5 }
            ]
        }

        function test_seekClick(data) {
            const fixture = createList([track({ duration: data.duration, progress: 0.25 })])
            const positions = spyOn(fixture.list, "setPosition")
            const area = part(fixture.row, "audioBackground")
            mouseClick(area, data.fraction * area.width, area.height / 2)
            compare(positions.count, 1)
            compare(positions.signalArguments[0][0], 7)
            fuzzyCompare(positions.signalArguments[0][1], data.progress, 0.01)
            fuzzyCompare(fixture.model.get(0).progress, data.progress, 0.01)
        }

        function test_seekWithoutDurationDoesNothing() {
            const fixture = createList([track({ duration: 0, progress: 0.25 })])
            const positions = spyOn(fixture.list, "setPosition")
            const area = part(fixture.row, "audioBackground")
            mouseClick(area, area.width / 2, area.height / 2)
            compare(positions.count, 0)
            compare(fixture.model.get(0).progress, 0.25)
        }

        function test_playClickAsksTheModel_data() {
            return [
                { tag: "stopped row plays", isPlaying: false, call: ["playTrack", 7] },
                { tag: "playing row stops, not urgently", isPlaying: true, call: ["stopTrack", 7, false] }
            ]
        }

        function test_playClickAsksTheModel(data) {
            const fixture = createList([track({ isPlaying: data.isPlaying })])
            const button = part(fixture.row, "playButton")
            mouseClick(button)
            compare(fixture.model.calls, [data.call])
            // The symbol follows the model, not the click.
            compare(button.playing, data.isPlaying)
            fixture.model.setProperty(0, "isPlaying", !data.isPlaying)
            compare(button.playing, !data.isPlaying)
        }

        function test_pinClickWritesTheModelAndOverlayFollowsIt() {
            const fixture = createList([track({}), track({ id: 8, isPinned: true })])
            const overlay = part(fixture.row, "colorOverlay")
            verify(overlay.visible)
            mouseClick(part(fixture.row, "pinButton"))
            compare(fixture.model.get(0).isPinned, true)
            verify(!overlay.visible)
            // A change from outside shows as well.
            fixture.model.setProperty(0, "isPinned", false)
            verify(overlay.visible)
            const view = findChild(fixture.list, "activeAudioList")
            tryVerify(() => view.itemAtIndex(1) !== null)
            const pinnedRow = view.itemAtIndex(1)
            verify(!part(pinnedRow, "colorOverlay").visible)
        }

        function test_pinHover_data() {
            return [
                { tag: "unpinned", isPinned: false, hovered: "qrc:/images/keep.svg" },
                { tag: "pinned", isPinned: true, hovered: "qrc:/images/keep_off.svg" }
            ]
        }

        function test_pinHover(data) {
            const fixture = createList([track({ isPinned: data.isPinned })])
            const pin = part(fixture.row, "pinButton")
            const icon = part(fixture.row, "pinIcon")
            mouseMove(pin, pin.width / 2, pin.height / 2)
            compare(String(icon.source), data.hovered)
            mouseMove(fixture.list, fixture.list.width / 2, fixture.list.height - 5)
            compare(String(icon.source), "qrc:/images/keep.svg")
            // Clicking a hovered pin restores the plain icon.
            mouseMove(pin, pin.width / 2, pin.height / 2)
            mouseClick(pin)
            compare(String(icon.source), "qrc:/images/keep.svg")
            compare(fixture.model.get(0).isPinned, !data.isPinned)
        }

        function test_playButtonHandleClick_data() {
            return [
                { tag: "manages its state", manages: true, clicked: true, playing: true },
                { tag: "left to its user", manages: false, clicked: true, playing: false }
            ]
        }

        function test_playButtonHandleClick(data) {
            const button = createTemporaryObject(playButtonComponent, scene, { buttonManagesState: data.manages })
            button.handleClick(data.clicked)
            compare(button.playing, data.playing)
        }
    }
}
