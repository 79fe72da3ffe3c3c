import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 800
    height: 600

    // The main window is a Window, not an Item.
    Window {
        id: mainWindowStandIn
        width: 1000
        height: 700
    }

    Component {
        id: aboutComponent
        AboutWindow {}
    }

    function descendants(item) {
        let found = []
        for (let i = 0; i < item.children.length; ++i)
            found = found.concat([item.children[i]], descendants(item.children[i]))
        return found
    }

    function boxOf(about) {
        for (let i = 0; i < about.data.length; ++i) {
            if (about.data[i].modal !== undefined)
                return about.data[i]
        }
        return null
    }

    TestCase {
        name: "AboutWindow"
        when: windowShown

        function createAbout(properties) {
            const about = createTemporaryObject(aboutComponent, scene, properties || {})
            verify(about)
            return about
        }

        function texts(about) {
            return scene.descendants(boxOf(about).contentItem).filter(item => item.font !== undefined && item.text !== undefined && item.isDefault === undefined)
        }

        function test_closedUntilOpened() {
            const about = createAbout()
            const box = boxOf(about)
            verify(!box.visible)
            compare(about.width, scene.width)
            about.open()
            tryVerify(() => box.opened)
            verify(box.modal)
            compare(box.width, 525)
        }

        function test_versionLines() {
            const about = createAbout()
            about.open()
            const lines = texts(about)
            compare(lines[0].text, "Version See Installation File for Version Info")
            compare(lines[1].text, "")
            verify(lines[1].font.italic)
            verify(lines[1].height > 0)
            about.version = "2.4.1"
            about.versionIdentifier = "build 77"
            compare(lines[0].text, "Version 2.4.1")
            compare(lines[1].text, "build 77")
        }

        function test_centring_data() {
            return [
                { tag: "in its parent by default", root: undefined, width: 800, height: 600 },
                { tag: "in the root window", root: mainWindowStandIn, width: 1000, height: 700 },
                { tag: "in itself without a root window", root: null, width: 800, height: 600 }
            ]
        }

        function test_centring(data) {
            const about = createAbout(data.root === undefined ? {} : { rootWindow: data.root })
            const box = boxOf(about)
            about.open()
            tryVerify(() => box.opened)
            compare(box.x, (data.width - 525) * 0.5)
            compare(box.y, (data.height - box.height) * 0.5)
        }

        function test_escapeCloses() {
            const about = createAbout()
            const box = boxOf(about)
            keyClick(Qt.Key_Escape)
            verify(!box.visible)
            about.open()
            tryVerify(() => box.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !box.visible)
        }

        function test_buttons() {
            const about = createAbout()
            const box = boxOf(about)
            let asked = 0
            about.acknowledgementsClicked.connect(() => asked += 1)
            about.open()
            tryVerify(() => box.opened)
            const buttons = scene.descendants(box.contentItem).filter(item => item.isDefault !== undefined)
            compare(buttons.map(button => button.text), ["Acknowledgments", "Close"])
            mouseClick(buttons[0])
            compare(asked, 1)
            verify(box.visible)
            mouseClick(buttons[1])
            tryVerify(() => !box.visible)
            compare(asked, 1)
        }
    }

    TestCase {
        id: acknowledgementsCase
        name: "AcknowledgementsWindow"
        when: windowShown

        function createWindow() {
            const component = Qt.createComponent("qrc:/qt/qml/com/veskworks/vesk_ui/qml/AcknowledgementsWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            const window = createTemporaryObject(component, scene)
            verify(window)
            return window
        }

        function test_showsOnCreationWithText() {
            const window = createWindow()
            verify(window.visible)
            // A title of its own, not the program's name.
            compare(window.title, "Acknowledgments")
            compare(window.width, 640)
            compare(window.height, 480)
            compare(window.modality, Qt.ApplicationModal)
            window.acknowledgementText = "Error: Unable to Load Acknowledgements."
            const area = scene.descendants(window.contentItem).find(item => item.readOnly !== undefined)
            compare(area.text, "Error: Unable to Load Acknowledgements.")
            verify(area.readOnly)
        }

        function test_longTextScrollsByBarOnly() {
            const window = createWindow()
            window.acknowledgementText = "A component and its licence.\n".repeat(200)
            const flick = scene.descendants(window.contentItem).find(item => item.contentY !== undefined && item.interactive !== undefined)
            verify(!flick.interactive)
            verify(flick.ScrollBar.vertical.visible)
            tryVerify(() => flick.contentHeight > flick.height)
            flick.ScrollBar.vertical.position = 0.5
            verify(flick.contentY > 0)
        }

        function test_scrollBarShownWhenTextFits() {
            const window = createWindow()
            window.acknowledgementText = "Short."
            const flick = scene.descendants(window.contentItem).find(item => item.contentY !== undefined && item.interactive !== undefined)
            verify(flick.ScrollBar.vertical.visible)
        }

        function test_closeButtonCloses() {
            const window = createWindow()
            window.requestActivate()
            tryVerify(() => window.active)
            const close = scene.descendants(window.contentItem).find(item => item.isDefault !== undefined)
            compare(close.text, "Close")
            mouseClick(close)
            verify(!window.visible)
        }
    }
}
