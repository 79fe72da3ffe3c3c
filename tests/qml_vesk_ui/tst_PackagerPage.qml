import QtQuick
import QtQuick.Controls
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 600
    height: 400

    Component {
        id: controllerComponent
        QtObject {
            id: stub
            property string name: ""
            property string sourceDirectory: ""
            property string destinationDirectory: ""
            property string imageDirectory: ""
            property string soundEffectsDirectory: ""
            property bool advancedFeatures: false
            property string sfxSourceDirectory: ""
            property string sfxDestinationDirectory: ""
            property var files: []
            property bool message: false
            property string messageBody: ""
            property int packageCalls: 0
            property int packageSfxCalls: 0
            // "package" is a reserved word in QML: the method goes onto the script object,
            // which this property keeps alive.
            readonly property var scriptObject: stub

            function versionString() { return "2.1" }
            function packageSfx() { ++packageSfxCalls }

            Component.onCompleted: Object.defineProperty(scriptObject, "package", { value: () => ++packageCalls })
        }
    }

    Component {
        id: pasteTarget
        TextEdit {}
    }

    Component {
        id: pageComponent
        PackagerWindow {}
    }

    TestCase {
        id: testCase
        name: "PackagerWindow"
        when: windowShown

        function descendants(item) {
            let found = []
            for (let i = 0; i < item.children.length; ++i)
                found = found.concat([item.children[i]], descendants(item.children[i]))
            return found
        }

        function shownPage() {
            const page = createTemporaryObject(pageComponent, testCase, { controllerComponent: controllerComponent })
            page.requestActivate()
            tryVerify(() => page.active)
            return page
        }

        function control(page, caption) {
            return descendants(page.contentItem).find(item => item.text === caption && item.field !== undefined)
        }

        function packageControl(page) {
            return descendants(page.contentItem).find(item => item.toggleText !== undefined)
        }

        function reportPopup(page) {
            for (let i = 0; i < page.contentData.length; ++i) {
                if (page.contentData[i].detailText !== undefined)
                    return page.contentData[i]
            }
            return null
        }

        function headlineOf(popup) {
            return descendants(popup.contentItem).find(item => item.font !== undefined && item.font.bold).text
        }

        function test_tabCycle() {
            const page = shownPage()
            const show = control(page, "Show Name")
            const source = control(page, "Source Directory")
            const destination = control(page, "Destination Directory")
            const image = control(page, "Image Directory")
            const effects = control(page, "Sound Effects Directory")
            const packaging = packageControl(page)
            const cycle = [show.field, source.field, source.button, destination.field, destination.button,
                           image.field, image.button, effects.field, effects.button, packaging.button, packaging.toggle]
            tryVerify(() => show.field.activeFocus)
            for (let i = 0; i < cycle.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(cycle[(i + 1) % cycle.length].activeFocus, "Tab from item " + i)
            }
            for (let i = cycle.length; i > 0; --i) {
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
                verify(cycle[i - 1].activeFocus, "Backtab to item " + (i - 1))
            }
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(packaging.toggle.activeFocus)
        }

        function test_tabOutsideTheCycleIsConsumed() {
            const page = shownPage()
            const list = descendants(page.contentItem).find(item => item.contentHeight !== undefined && item.model !== undefined)
            list.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(list.activeFocus)
        }

        function test_reportHeadline_data() {
            return [
                { tag: "error", body: "Error: no MIDI files", headline: "Problems Encountered", width: 640, height: 480 },
                { tag: "warning", body: "Packaged.\nWarning: image folder empty", headline: "Problems Encountered", width: 640, height: 480 },
                { tag: "lower case only", body: "0 error(s)", headline: "Packaging Complete", width: 640, height: 480 },
                { tag: "empty", body: "", headline: "Packaging Complete", width: 400, height: 100 }
            ]
        }

        function test_reportHeadline(data) {
            const page = shownPage()
            const popup = reportPopup(page)
            page.controller.messageBody = data.body
            page.controller.message = true
            tryVerify(() => popup.opened)
            compare(headlineOf(popup), data.headline)
            compare(popup.width, data.width)
            compare(popup.height, data.height)
            const buttons = descendants(popup.contentItem).filter(item => item.isDefault !== undefined && item.visible)
            compare(buttons.map(button => button.text),
                    data.body === "" ? ["OK"] : ["Copy to Clipboard", "OK"])
        }

        function test_okClearsTheReportButEscapeDoesNot() {
            const page = shownPage()
            const popup = reportPopup(page)
            page.controller.messageBody = "Done"
            page.controller.message = true
            tryVerify(() => popup.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !popup.visible)
            verify(page.controller.message)
            compare(page.controller.messageBody, "Done")

            page.controller.message = false
            verify(!popup.visible)
            page.controller.messageBody = "Warning: nothing to copy\nsecond line"
            page.controller.message = true
            tryVerify(() => popup.opened)
            mouseClick(descendants(popup.contentItem).find(item => item.text === "Copy to Clipboard"))
            const pasted = createTemporaryObject(pasteTarget, testCase)
            pasted.paste()
            compare(pasted.text, "Warning: nothing to copy\nsecond line")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !popup.visible)
            page.controller.message = false
            page.controller.messageBody = "Done again"
            page.controller.message = true
            tryVerify(() => popup.opened)
            mouseClick(descendants(popup.contentItem).find(item => item.isDefault === true))
            tryVerify(() => !popup.visible)
            verify(!page.controller.message)
            compare(page.controller.messageBody, "")
        }

        function test_inputsReachTheController() {
            const page = shownPage()
            const controller = page.controller
            compare(page.title, "Show Packager 2.1")
            keySequence("ctrl+a")
            for (const key of "Ruby")
                keyClick(key)
            compare(controller.name, "Ruby")
            page.sourceDirectory = "/shows/ruby/midi"
            page.sfxDestinationDirectory = "/shows/ruby/sfx"
            compare(controller.sourceDirectory, "/shows/ruby/midi")
            compare(controller.sfxDestinationDirectory, "/shows/ruby/sfx")
            const packaging = packageControl(page)
            const advanced = page.advancedFeatures
            mouseClick(packaging.toggle)
            compare(page.advancedFeatures, !advanced)
            compare(controller.advancedFeatures, !advanced)
            mouseClick(packaging.button)
            compare(controller.packageCalls, 1)
            packaging.button.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(controller.packageCalls, 2)
            packaging.toggle.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(controller.advancedFeatures, advanced)
            compare(controller.packageCalls, 2)
            controller.files = ["01 Overture.mid", "02 Opening.mid"]
            compare(page.files, ["01 Overture.mid", "02 Opening.mid"])
        }

        function test_sfxTab() {
            const page = shownPage()
            const bar = descendants(page.contentItem).find(item => item.currentIndex !== undefined && item.contentChildren !== undefined
                                                           && item.count === 2)
            mouseClick(bar.itemAt(1))
            const csvInput = descendants(page.contentItem).find(item => item.nameFilters !== undefined)
            verify(!csvInput.visible)
            compare(csvInput.nameFilters, ["CSV Files (*.csv)", "All files (*)"])
            const packageSfx = descendants(page.contentItem).find(item => item.text === "Package SFX")
            tryVerify(() => packageSfx.visible)
            mouseClick(packageSfx)
            compare(page.controller.packageSfxCalls, 1)
        }

        function test_settingsSurviveARestart() {
            const stamp = String(Date.now())
            const values = {
                showName: "Show " + stamp,
                sourceDirectory: "/src/" + stamp,
                destinationDirectory: "/dst/" + stamp,
                imageDirectory: "/img/" + stamp,
                soundEffectsDirectory: "/fx/" + stamp,
                advancedFeatures: Number(stamp) % 2 === 0,
                sfxSourceDirectory: "/oggs/" + stamp,
                sfxDestinationDirectory: "/out/" + stamp,
                width: 700 + Number(stamp) % 50,
                height: 600 + Number(stamp) % 40
            }
            const first = createTemporaryObject(pageComponent, testCase, { controllerComponent: controllerComponent })
            for (const key in values)
                first[key] = values[key]
            first.controller.files = ["a " + stamp + ".mid", "b.mid"]
            first.destroy()
            wait(0)

            const second = createTemporaryObject(pageComponent, testCase, { controllerComponent: controllerComponent })
            for (const key in values)
                compare(second[key], values[key], key)
            compare(Array.from(second.files), ["a " + stamp + ".mid", "b.mid"])
            compare(second.controller.name, values.showName)
            compare(second.controller.sfxSourceDirectory, values.sfxSourceDirectory)
        }
    }
}
