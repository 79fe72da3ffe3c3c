import QtQuick
import QtQuick.Controls
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 600
    height: 400

    Component {
        id: spinBoxComponent
        CustomSpinBox {
            width: 150
        }
    }

    Component {
        id: recessedSpinBoxComponent
        RecessedSpinBox {}
    }

    Component {
        id: recessedInputComponent
        RecessedTextInput {
            width: 200
        }
    }

    Component {
        id: otherFocusComponent
        TextInput {
            width: 50
            height: 20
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

    function buttons(spinBox) {
        const all = descendants(spinBox).filter(item => item.isDefault !== undefined)
        return { minus: all.find(b => b.text === "-"), plus: all.find(b => b.text === "+") }
    }

    TestCase {
        id: spinBoxCase
        name: "CustomSpinBox"
        when: windowShown

        function create(properties) {
            return createTemporaryObject(spinBoxComponent, scene, properties)
        }

        function test_startAndBounds_data() {
            return [
                { tag: "start", intValue: 78, text: "78", minus: true, plus: true },
                { tag: "top", intValue: 127, text: "127", minus: true, plus: false },
                { tag: "bottom", intValue: 0, text: "0", minus: false, plus: true },
                { tag: "above range", intValue: 300, text: "127", minus: true, plus: false },
                { tag: "below range", intValue: -4, text: "0", minus: false, plus: true }
            ]
        }

        function test_startAndBounds(data) {
            const box = create({ from: 0, to: 127, intValue: data.intValue })
            const b = scene.buttons(box)
            compare(box.value, data.text)
            compare(box.intValue, Number(data.text))
            compare(b.minus.enabled, data.minus)
            compare(b.plus.enabled, data.plus)
        }

        function test_typedValues_data() {
            return [
                { tag: "above range", typed: "300", text: "127", intValue: 127 },
                { tag: "letters", typed: "abc", text: "78", intValue: 78 },
                { tag: "empty", typed: "", text: "78", intValue: 78 },
                { tag: "trailing letters", typed: "12abc", text: "12", intValue: 12 },
                { tag: "decimal", typed: "3.9", text: "3", intValue: 3 },
                { tag: "leading blanks", typed: "  42", text: "42", intValue: 42 },
                { tag: "negative", typed: "-5", text: "0", intValue: 0 },
                { tag: "hexadecimal prefix read in base 10", typed: "0x1F", text: "0", intValue: 0 },
                { tag: "leading zero", typed: "010", text: "10", intValue: 10 }
            ]
        }

        function test_typedValues(data) {
            const box = create({ from: 0, to: 127, intValue: 78 })
            box.value = data.typed
            box.validateInput()
            compare(box.value, data.text)
            compare(box.intValue, data.intValue)
        }

        function test_leavingTheFieldValidates() {
            const box = create({ from: 0, to: 127, intValue: 78 })
            const field = scene.descendants(box).find(item => item.selectByMouse !== undefined)
            field.forceActiveFocus()
            field.selectAll()
            keySequence("3")
            keySequence("0")
            keySequence("0")
            compare(box.value, "300")
            const other = createTemporaryObject(otherFocusComponent, scene)
            other.forceActiveFocus()
            compare(box.value, "127")
            compare(box.intValue, 127)
        }

        function test_infinite() {
            const box = create({ from: 1, to: 10, intValue: 1, underflowWithInfinite: true })
            const b = scene.buttons(box)
            verify(b.minus.enabled)
            mouseClick(b.minus)
            compare(box.intValue, 0)
            compare(box.value, "Infinite")
            verify(!b.minus.enabled)
            mouseClick(b.plus)
            compare(box.intValue, 1)
            compare(box.value, "1")
            box.value = "never"
            box.validateInput()
            compare(box.value, "Infinite")
            compare(box.intValue, 0)
        }

        function test_buttonsStepByOne() {
            const box = create({ from: 0, to: 3, intValue: 1 })
            const b = scene.buttons(box)
            mouseClick(b.plus)
            mouseClick(b.plus)
            compare(box.value, "3")
            verify(!b.plus.enabled)
            mouseClick(b.plus)
            compare(box.intValue, 3)
            mouseDoubleClickSequence(b.minus)
            compare(box.intValue, 1)
        }
    }

    TestCase {
        name: "RecessedSpinBox"
        when: windowShown

        function test_completion_data() {
            return [
                { tag: "infinity", defaultValue: "\u221E", from: 0, to: 500, text: "\u221E", intValue: 0, minus: false, plus: true },
                { tag: "repeat count", defaultValue: "2", from: 1, to: 500, text: "2", intValue: 2, minus: true, plus: true },
                { tag: "number default", defaultValue: 100, from: 50, to: 200, text: "100", intValue: 100, minus: true, plus: true },
                { tag: "top", defaultValue: 6, from: -6, to: 6, text: "6", intValue: 6, minus: true, plus: false }
            ]
        }

        function test_completion(data) {
            const box = createTemporaryObject(recessedSpinBoxComponent, scene,
                                              { defaultValue: data.defaultValue, from: data.from, to: data.to })
            compare(box.value, data.text)
            compare(box.intValue, data.intValue)
            compare(box.decrementButton.enabled, data.minus)
            compare(box.incrementButton.enabled, data.plus)
        }

        function test_buttonsOnlyReport() {
            const box = createTemporaryObject(recessedSpinBoxComponent, scene, { defaultValue: "2", from: 1, to: 3 })
            const increments = createTemporaryObject(spyComponent, scene, { target: box, signalName: "incrementValue" })
            const decrements = createTemporaryObject(spyComponent, scene, { target: box, signalName: "decrementValue" })
            mouseClick(box.incrementButton)
            mouseClick(box.decrementButton)
            compare(increments.count, 1)
            compare(decrements.count, 1)
            compare(box.intValue, 2)
            compare(box.value, "2")
            box.intValue = 3
            verify(!box.incrementButton.enabled)
            verify(box.decrementButton.enabled)
        }
    }

    TestCase {
        name: "RecessedTextInput"
        when: windowShown

        function menuActions(input) {
            const menu = input.data ? scene.childrenOf({ children: input.data }).find(o => o.contentData !== undefined) : null
            let actions = {}
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                actions[item.text] = item
            }
            return actions
        }

        function test_focusSelectsAll() {
            const input = createTemporaryObject(recessedInputComponent, scene, { text: "Marker A" })
            input.forceActiveFocus()
            verify(input.field.activeFocus)
            compare(input.field.selectedText, "Marker A")
        }

        function test_focusPassesToTheField() {
            const input = createTemporaryObject(recessedInputComponent, scene, { text: "x" })
            input.focus = true
            verify(input.field.activeFocus)
        }

        function test_menuActions() {
            const input = createTemporaryObject(recessedInputComponent, scene, { text: "Marker A" })
            const actions = menuActions(input)
            compare(Object.keys(actions), ["Copy", "Cut", "Paste"])
            verify(!actions["Copy"].enabled)
            verify(!actions["Cut"].enabled)
            verify(actions["Paste"].enabled)
            input.field.select(0, 6)
            verify(actions["Copy"].enabled)
            verify(actions["Cut"].enabled)
        }

        function test_rightClickKeepsSelectionForCopy() {
            const input = createTemporaryObject(recessedInputComponent, scene, { text: "Marker A" })
            input.forceActiveFocus()
            input.field.select(0, 6)
            mouseClick(input.field, 10, input.height / 2, Qt.RightButton)
            const menu = scene.childrenOf({ children: input.data }).find(o => o.contentData !== undefined)
            tryVerify(() => menu.opened)
            const actions = menuActions(input)
            verify(actions["Copy"].enabled)
            mouseClick(actions["Copy"])
            tryVerify(() => !menu.visible)
            input.field.text = ""
            input.field.paste()
            compare(input.text, "Marker")
        }

        function test_notEditable() {
            const input = createTemporaryObject(recessedInputComponent, scene, { editable: false })
            const theme = scene.descendants(input).find(item => item.bevel_width !== undefined && item.default_font !== undefined)
            verify(!input.field.enabled)
            compare(input.field.color, Qt.lighter(theme.default_text_color, 0.8))
            compare(input.backgroundColor, Qt.lighter(Qt.lighter(theme.default_bg_color, 1.25), 0.8))
        }
    }
}
