import QtQuick
import QtTest
import com.veskworks.vesk_ui

TestCase {
    id: testCase
    name: "FlatDialogWindow"
    when: windowShown

    property var signalLog: []

    function init() {
        signalLog = []
    }

    readonly property string documentUrl: "qrc:/qt/qml/com/veskworks/vesk_ui/qml/FlatDialogWindow.qml"

    function descendants(item) {
        let found = []
        for (let i = 0; i < item.children.length; ++i)
            found = found.concat([item.children[i]], descendants(item.children[i]))
        return found
    }

    // Created the way the dialog controller does: by URL with title and text.
    function createDialog(properties) {
        const component = Qt.createComponent(documentUrl)
        compare(component.status, Component.Ready, component.errorString())
        const dialog = createTemporaryObject(component, testCase,
                                             Object.assign({ title: "Heading", text: "Message" }, properties || {}))
        verify(dialog)
        dialog.accepted.connect(() => signalLog.push("accepted"))
        dialog.checkboxConfirmed.connect(() => signalLog.push("checkboxConfirmed"))
        return dialog
    }

    function show(dialog) {
        dialog.visible = true
        dialog.requestActivate()
        tryVerify(() => dialog.active)
    }

    function checkboxOf(dialog) {
        return descendants(dialog.contentItem).find(item => item.checkboxTextStr !== undefined)
    }

    function iconOf(dialog) {
        return descendants(dialog.contentItem).find(item => item.sourceSize !== undefined)
    }

    function test_createdHiddenAndFixed() {
        const dialog = createDialog()
        verify(!dialog.visible)
        compare(dialog.type, "INFO")
        compare(dialog.title, "Heading")
        compare(dialog.text, "Message")
        verify(!dialog.showCheckbox)
        compare(dialog.modality, Qt.ApplicationModal)
        compare(dialog.width, 325)
        compare(dialog.minimumWidth, 325)
        compare(dialog.maximumWidth, 325)
        compare(dialog.minimumHeight, dialog.maximumHeight)
        compare(checkboxOf(dialog).checkboxTextStr, "Do not show again")
    }

    function test_typeTables_data() {
        return [
            { tag: "error", type: "error", icon: "qrc:/images/error_icon.svg", colour: "#FF5757", title: "Error" },
            { tag: "Error", type: "Error", icon: "qrc:/images/error_icon.svg", colour: "#FF5757", title: "Error" },
            { tag: "ERROR", type: "ERROR", icon: "qrc:/images/error_icon.svg", colour: "#FF5757", title: "Error" },
            { tag: "warning", type: "warning", icon: "qrc:/images/warning_icon.svg", colour: "#FFC400", title: "Warning" },
            { tag: "info", type: "info", icon: "qrc:/images/info_icon.svg", colour: "#00AEEF", title: "Information" },
            { tag: "unknown", type: "question", icon: "", colour: "Silver", title: "Information" }
        ]
    }

    function test_typeTables(data) {
        const dialog = createDialog({ type: data.type })
        compare(dialog.getIconFromType(data.type), data.icon)
        compare(dialog.getIconColorFromType(data.type), data.colour)
        compare(dialog.getDefaultTitleFromType(data.type), data.title)
        compare(String(iconOf(dialog).source), data.icon)
        // the window never applies the default title itself
        compare(dialog.title, "Heading")
    }

    function test_unknownTypeHasNoIconRow() {
        const dialog = createDialog({ type: "question" })
        show(dialog)
        compare(iconOf(dialog).height, 0)
        const known = createDialog({ type: "info" })
        show(known)
        tryVerify(() => iconOf(known).height === 72)
        verify(known.height > dialog.height)
    }

    function test_okKeys_data() {
        return [
            { tag: "escape", key: Qt.Key_Escape, ticked: false, expected: ["accepted"] },
            { tag: "return", key: Qt.Key_Return, ticked: false, expected: ["accepted"] },
            { tag: "enter", key: Qt.Key_Enter, ticked: false, expected: ["accepted"] },
            { tag: "escape, ticked", key: Qt.Key_Escape, ticked: true, expected: ["accepted", "checkboxConfirmed"] },
            { tag: "return, ticked", key: Qt.Key_Return, ticked: true, expected: ["accepted", "checkboxConfirmed"] },
            { tag: "enter, ticked", key: Qt.Key_Enter, ticked: true, expected: ["accepted", "checkboxConfirmed"] }
        ]
    }

    function test_okKeys(data) {
        const dialog = createDialog({ showCheckbox: data.ticked })
        show(dialog)
        if (data.ticked) {
            const checkbox = checkboxOf(dialog)
            mouseClick(checkbox)
            verify(checkbox.checked)
            dialog.requestActivate()
        }
        keyClick(data.key)
        verify(!dialog.visible)
        compare(signalLog, data.expected)
    }

    function test_okButtonClosesBeforeSignalling() {
        const dialog = createDialog()
        show(dialog)
        let visibleAtSignal = true
        dialog.accepted.connect(() => visibleAtSignal = dialog.visible)
        const button = descendants(dialog.contentItem).find(item => item.isDefault !== undefined)
        compare(button.text, "OK")
        mouseClick(button)
        verify(!visibleAtSignal)
        compare(signalLog, ["accepted"])
    }

    function test_closeByWindowEmitsNothing() {
        const dialog = createDialog({ showCheckbox: true })
        show(dialog)
        checkboxOf(dialog).checked = true
        dialog.close()
        verify(!dialog.visible)
        compare(signalLog, [])
    }

    function test_showAgainKeepsCheckbox() {
        const dialog = createDialog({ showCheckbox: true })
        show(dialog)
        checkboxOf(dialog).checked = true
        keyClick(Qt.Key_Return)
        show(dialog)
        keyClick(Qt.Key_Return)
        compare(signalLog, ["accepted", "checkboxConfirmed", "accepted", "checkboxConfirmed"])
    }

    function test_hiddenCheckboxNeverConfirms() {
        const dialog = createDialog()
        show(dialog)
        keyClick(Qt.Key_Return)
        compare(signalLog, ["accepted"])
    }

    function test_heightFollowsContent() {
        const longText = "A long message that has to wrap over several lines, because the dialog never grows wider than its fixed width of three hundred and twenty-five pixels. ".repeat(3)
        const brief = createDialog({ text: "Short." })
        const wrapped = createDialog({ text: longText })
        const withCheckbox = createDialog({ text: "Short.", showCheckbox: true })
        show(brief)
        show(withCheckbox)
        show(wrapped)
        const message = descendants(wrapped.contentItem).find(item => item.text === longText)
        tryVerify(() => message.lineCount > 3)
        verify(message.width <= 293)
        tryVerify(() => wrapped.height > brief.height)
        verify(withCheckbox.height > brief.height)
        for (const dialog of [brief, wrapped, withCheckbox]) {
            compare(dialog.width, 325)
            compare(dialog.height, dialog.maximumHeight)
            compare(dialog.height, dialog.minimumHeight)
        }
    }
}
