import QtQuick
import QtTest
import com.veskworks.vesk_ui

TestCase {
    id: testCase
    name: "FlatInputWindow"
    when: windowShown

    property var signalLog: []

    Component {
        id: inputWindowComponent
        FlatInputWindow {}
    }

    function init() {
        signalLog = []
    }

    function descendants(item) {
        let found = []
        for (let i = 0; i < item.children.length; ++i)
            found = found.concat([item.children[i]], descendants(item.children[i]))
        return found
    }

    function createWindow(properties) {
        const window = createTemporaryObject(inputWindowComponent, testCase,
                                             Object.assign({ title: "Question", text: "Your answer?" }, properties || {}))
        verify(window)
        for (const name of ["accepted", "cancelled", "negated"])
            window[name].connect(() => signalLog.push(name + (window.visible ? " while shown" : "")))
        return window
    }

    function show(window) {
        window.visible = true
        window.requestActivate()
        tryVerify(() => window.active)
        waitForRendering(window.contentItem)
    }

    // Cancel, OK and the third button, in row order.
    function buttonsOf(window) {
        return descendants(window.contentItem).filter(item => item.isDefault !== undefined)
    }

    function confirmationOf(window) {
        return descendants(window.contentItem).find(item => item.checkboxTextStr !== undefined)
    }

    function preambleOf(window) {
        return descendants(window.contentItem).find(item => item.linkColor !== undefined && item.text === window.confirmationPreamble)
    }

    function test_defaults() {
        const window = createWindow()
        verify(!window.visible)
        compare(window.type, "INFO")
        compare(window.value, "")
        verify(window.showInputField)
        compare(window.acceptButtonText, "OK")
        compare(window.cancelButtonText, "Cancel")
        compare(window.negateButtonText, "")
        verify(!window.showNegateButton)
        verify(!window.showConfirmation)
        compare(window.width, 425)
        compare(window.maximumWidth, 425)
        compare(window.modality, Qt.ApplicationModal)
        const buttons = buttonsOf(window)
        compare(buttons.map(button => button.text), ["Cancel", "OK", ""])
        verify(buttons[1].isDefault)
        verify(!buttons[2].visible)
    }

    function test_typeTables_data() {
        return [
            { tag: "error", type: "Error", icon: "qrc:/images/error_icon.svg", colour: "#FF5757", title: "Error" },
            { tag: "warning", type: "WARNING", icon: "qrc:/images/warning_icon.svg", colour: "#FFC400", title: "Warning" },
            { tag: "info", type: "info", icon: "qrc:/images/info_icon.svg", colour: "#00AEEF", title: "Information" },
            { tag: "unknown", type: "other", icon: "", colour: "Silver", title: "Information" }
        ]
    }

    function test_typeTables(data) {
        const window = createWindow({ type: data.type })
        compare(window.getIconFromType(data.type), data.icon)
        compare(window.getIconColorFromType(data.type), data.colour)
        compare(window.getDefaultTitleFromType(data.type), data.title)
    }

    function test_okEnabledAndReturn_data() {
        return [
            { tag: "field, empty", field: true, value: "", confirm: false, ticked: false, enabled: false },
            { tag: "field, blanks", field: true, value: "  \t ", confirm: false, ticked: false, enabled: false },
            { tag: "field, padded text", field: true, value: "  name  ", confirm: false, ticked: false, enabled: true },
            { tag: "no field, empty", field: false, value: "", confirm: false, ticked: false, enabled: true },
            { tag: "unticked confirmation", field: true, value: "name", confirm: true, ticked: false, enabled: false },
            { tag: "unticked confirmation, no field", field: false, value: "", confirm: true, ticked: false, enabled: false },
            { tag: "ticked confirmation", field: true, value: "name", confirm: true, ticked: true, enabled: true },
            { tag: "ticked confirmation, empty field", field: true, value: "", confirm: true, ticked: true, enabled: false },
            { tag: "ticked confirmation, no field", field: false, value: "", confirm: true, ticked: true, enabled: true }
        ]
    }

    function test_okEnabledAndReturn(data) {
        for (const key of [Qt.Key_Return, Qt.Key_Enter]) {
            init()
            const window = createWindow({ showConfirmation: data.confirm, showInputField: data.field, value: data.value })
            confirmationOf(window).checked = data.ticked
            show(window)
            compare(buttonsOf(window)[1].enabled, data.enabled)
            keyClick(key)
            compare(signalLog, data.enabled ? ["accepted"] : [])
            compare(window.visible, !data.enabled)
            // the test trims only for the decision
            compare(window.value, data.value)
            window.destroy()
        }
    }

    function test_escapeCallsTheQuestionOff_data() {
        return [
            { tag: "OK disabled", value: "", third: false, expected: "cancelled" },
            { tag: "OK enabled", value: "name", third: false, expected: "cancelled" },
            { tag: "third button shown", value: "name", third: true, expected: "negated" }
        ]
    }

    function test_escapeCallsTheQuestionOff(data) {
        const window = createWindow({ value: data.value, showNegateButton: data.third, negateButtonText: "Later" })
        show(window)
        keyClick(Qt.Key_Escape)
        verify(!window.visible)
        compare(signalLog, [data.expected])
    }

    // An open menu of the field takes Escape first; the window answers the next one.
    function test_fieldMenuTakesEscapeFirst() {
        const window = createWindow({ value: "name" })
        show(window)
        const input = descendants(window.contentItem).find(item => item.field !== undefined && item.rectHeight !== undefined)
        const menu = Array.from(input.data).find(o => o.contentData !== undefined)
        mouseClick(input.field, 10, input.height / 2, Qt.RightButton)
        tryVerify(() => menu.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !menu.visible)
        verify(window.visible)
        compare(signalLog, [])
        keyClick(Qt.Key_Escape)
        compare(signalLog, ["cancelled"])
    }

    function test_buttonsCloseThenSignal_data() {
        return [
            { tag: "cancel", index: 0, expected: "cancelled" },
            { tag: "ok", index: 1, expected: "accepted" },
            { tag: "third", index: 2, expected: "negated" }
        ]
    }

    function test_buttonsCloseThenSignal(data) {
        const window = createWindow({ value: "x", showNegateButton: true, negateButtonText: "Later" })
        show(window)
        mouseClick(buttonsOf(window)[data.index])
        verify(!window.visible)
        compare(signalLog, [data.expected])
    }

    function test_disabledOkTakesNoClick() {
        const window = createWindow()
        show(window)
        mouseClick(buttonsOf(window)[1])
        verify(window.visible)
        compare(signalLog, [])
    }

    function test_tickingConfirmationEnablesOk() {
        const window = createWindow({ showConfirmation: true, confirmationText: "I understand", showInputField: false })
        show(window)
        const box = confirmationOf(window)
        verify(box.visible)
        compare(box.checkboxTextStr, "I understand")
        verify(!buttonsOf(window)[1].enabled)
        mouseClick(box)
        verify(box.checked)
        verify(buttonsOf(window)[1].enabled)
    }

    function test_preambleVisibility_data() {
        return [
            { tag: "confirmation with preamble", confirm: true, preamble: "Read the <b>terms</b>:", shown: true },
            { tag: "confirmation without preamble", confirm: true, preamble: "", shown: false },
            { tag: "preamble without confirmation", confirm: false, preamble: "Read the terms:", shown: false }
        ]
    }

    function test_preambleVisibility(data) {
        const window = createWindow({ showConfirmation: data.confirm, confirmationPreamble: data.preamble })
        show(window)
        compare(preambleOf(window).visible, data.shown)
        compare(confirmationOf(window).visible, data.confirm)
    }

    function test_unsavedChangesPrompt_data() {
        return [
            { tag: "return saves", key: Qt.Key_Return, expected: ["accepted"] },
            { tag: "escape is the prompt's Cancel", key: Qt.Key_Escape, expected: ["negated"] },
            { tag: "title bar emits nothing", key: 0, expected: [] }
        ]
    }

    function test_unsavedChangesPrompt(data) {
        const window = createWindow({
            showConfirmation: false,
            type: "warning",
            title: "Unsaved Changes",
            text: "You have unsaved changes.  If you quit now, they will be lost forever.",
            confirmationPreamble: "Unsaved Changes Detected:",
            acceptButtonText: "Save and Close",
            cancelButtonText: "Close Without Saving",
            negateButtonText: "Cancel",
            showNegateButton: true,
            showInputField: false
        })
        show(window)
        const buttons = buttonsOf(window)
        compare(buttons.map(button => button.text), ["Close Without Saving", "Save and Close", "Cancel"])
        verify(buttons.every(button => button.visible))
        verify(buttons[0].x < buttons[1].x && buttons[1].x < buttons[2].x)
        verify(!preambleOf(window).visible)
        if (data.key !== 0)
            keyClick(data.key)
        else
            window.close()
        verify(!window.visible)
        compare(signalLog, data.expected)
    }
}
