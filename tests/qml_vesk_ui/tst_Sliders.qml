import QtQuick
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 400
    height: 300

    Component {
        id: sliderComponent
        VeskCustomSlider {
            width: 300
            property int moveCount: 0
            property var valuesSeenOnMove: []
            onMoved: {
                moveCount += 1
                valuesSeenOnMove.push(value)
            }
        }
    }

    Component {
        id: volumeComponent
        VeskCustomVolumeSlider {
            width: 300
            property int moveCount: 0
            onMoved: moveCount += 1
        }
    }

    Component {
        id: dialComponent
        VeskCustomDial {}
    }

    TestCase {
        name: "VeskCustomSlider"
        when: windowShown

        function createSlider(component, properties) {
            const slider = createTemporaryObject(component, scene, properties || {})
            verify(slider)
            return slider
        }

        // Pointer x at which the slider's handle centre stands for `value`.
        function pointerX(slider, value) {
            const position = (value - slider.from) / (slider.to - slider.from)
            const handleWidth = slider.handle.width
            return slider.leftPadding + handleWidth / 2 + position * (slider.availableWidth - handleWidth)
        }

        function drag(slider, fromValue, toValue) {
            const y = slider.height / 2
            mousePress(slider, pointerX(slider, fromValue), y)
            mouseMove(slider, pointerX(slider, (fromValue + toValue) / 2), y)
            mouseMove(slider, pointerX(slider, toValue), y)
            mouseRelease(slider, pointerX(slider, toValue), y)
        }

        function popupField(slider) {
            return slider.Window.activeFocusItem
        }

        function openPopup(slider) {
            slider.forceActiveFocus()
            mouseClick(slider, slider.width / 2, slider.height / 2, Qt.RightButton)
            tryVerify(() => popupField(slider) !== slider && popupField(slider).text !== undefined)
            return popupField(slider)
        }

        function typeIntoPopup(slider, text) {
            const field = openPopup(slider)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const character of text)
                keyClick(character)
            return field
        }

        function test_dragSnapsToMarkAndUserSeesSnappedValue() {
            const volume = createSlider(volumeComponent, { value: 0.5 })
            drag(volume, 0.5, 0.80)
            compare(volume.value, volume.zeroMark)
            verify(volume.moveCount > 0)

            const slider = createSlider(sliderComponent, { value: 0.2 })
            drag(slider, 0.2, 0.51)
            compare(slider.value, 0.5)
            compare(slider.valuesSeenOnMove[slider.valuesSeenOnMove.length - 1], 0.5)
        }

        function test_dragOutsideToleranceKeepsValue() {
            const slider = createSlider(sliderComponent, { value: 0.1 })
            drag(slider, 0.1, 0.6)
            fuzzyCompare(slider.value, 0.6, 0.01)

            const unmarked = createSlider(sliderComponent, { value: 0.2, showZeroMark: false })
            drag(unmarked, 0.2, 0.51)
            fuzzyCompare(unmarked.value, 0.51, 0.01)
        }

        function test_arrowKeys_data() {
            return [
                { tag: "right, default step, to the top", properties: { value: 0.5 }, key: Qt.Key_Right, expected: 1 },
                { tag: "left, default step, to the bottom", properties: { value: 0.5 }, key: Qt.Key_Left, expected: 0 },
                { tag: "right, small step", properties: { value: 0.2, sliderStep: 0.1 }, key: Qt.Key_Right, expected: 0.3 },
                { tag: "right next to the mark is not snapped back", properties: { value: 0.5, sliderStep: 0.01 }, key: Qt.Key_Right, expected: 0.51 },
                { tag: "left next to the mark is not snapped back", properties: { value: 0.5, sliderStep: 0.01 }, key: Qt.Key_Left, expected: 0.49 },
                { tag: "stepSize does not matter", properties: { value: 0.2, sliderStep: 0.1, stepSize: 0.5 }, key: Qt.Key_Right, expected: 0.3 }
            ]
        }

        function test_arrowKeys(data) {
            const slider = createSlider(sliderComponent, data.properties)
            slider.forceActiveFocus()
            keyClick(data.key)
            fuzzyCompare(slider.value, data.expected, 1e-9)
            compare(slider.moveCount, 1)
        }

        function test_volumeKeysPassTheMark() {
            const volume = createSlider(volumeComponent, { value: 0.7866278611 })
            volume.forceActiveFocus()
            keyClick(Qt.Key_Right)
            fuzzyCompare(volume.value, 0.7966278611, 1e-9)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            fuzzyCompare(volume.value, 0.7766278611, 1e-9)
        }

        function test_altRightClickResets_data() {
            return [
                { tag: "to the mark", properties: { value: 0.9, zeroMark: 0.4 }, expected: 0.4 },
                { tag: "to zero without a mark", properties: { value: 0.9, showZeroMark: false }, expected: 0 },
                { tag: "to the nearest bound when zero is outside", properties: { from: 0.2, to: 1, value: 0.9, showZeroMark: false }, expected: 0.2 }
            ]
        }

        function test_altRightClickResets(data) {
            const slider = createSlider(sliderComponent, data.properties)
            mouseClick(slider, slider.width / 2, slider.height / 2, Qt.RightButton, Qt.AltModifier)
            fuzzyCompare(slider.value, data.expected, 1e-9)
            compare(slider.moveCount, 1)
        }

        function test_popupOffersDisplayText() {
            const volume = createSlider(volumeComponent, { value: 0.04076220398 })
            compare(openPopup(volume).text, "-80.000")
            keyClick(Qt.Key_Escape)
            tryVerify(() => popupField(volume) !== undefined && popupField(volume).text === undefined)
            compare(volume.moveCount, 0)

            const plain = createSlider(sliderComponent, { value: 0.25 })
            compare(openPopup(plain).text, "0.250")
        }

        function test_popupReturnAppliesTypedValue() {
            const volume = createSlider(volumeComponent, { value: 0.04076220398 })
            typeIntoPopup(volume, "-20")
            keyClick(Qt.Key_Return)
            fuzzyCompare(volume.value, Math.exp(-0.8), 1e-9)
            compare(volume.moveCount, 1)
        }

        function test_popupTypedValueIsExactNearTheMark() {
            const volume = createSlider(volumeComponent, { value: 0.5 })
            typeIntoPopup(volume, "-5.5")
            keyClick(Qt.Key_Return)
            fuzzyCompare(volume.value, Math.exp(-5.5 / 25), 1e-9)
        }

        function test_popupValueIsClamped() {
            const slider = createSlider(sliderComponent, { value: 0.5 })
            typeIntoPopup(slider, "7")
            keyClick(Qt.Key_Return)
            compare(slider.value, 1)
            compare(slider.moveCount, 1)
        }

        function test_popupIgnoresText_data() {
            return [
                { tag: "letters", text: "abc" },
                { tag: "empty", text: "" }
            ]
        }

        function test_popupIgnoresText(data) {
            const volume = createSlider(volumeComponent, { value: 0.5 })
            const field = typeIntoPopup(volume, data.text)
            keyClick(Qt.Key_Return)
            compare(volume.value, 0.5)
            compare(volume.moveCount, 0)
            tryVerify(() => popupField(volume) !== field)
        }

        function test_keypadEnterDoesNotApply() {
            const slider = createSlider(sliderComponent, { value: 0.5 })
            typeIntoPopup(slider, "0.9")
            keyClick(Qt.Key_Enter)
            compare(slider.value, 0.5)
            compare(slider.moveCount, 0)
        }

        function test_volumeToolTipShowsDecibels() {
            const volume = createSlider(volumeComponent, { value: 0.7866278611 })
            let tip = null
            for (let i = 0; i < volume.data.length; ++i) {
                if (volume.data[i].delay !== undefined && volume.data[i].text !== undefined)
                    tip = volume.data[i]
            }
            verify(tip)
            compare(tip.text, "Value: -6.0 dB")
            compare(tip.delay, 500)
            volume.value = 1
            compare(tip.text, "Value: 0.0 dB")
        }
    }

    TestCase {
        name: "VeskCustomDial"
        when: windowShown

        function test_snap_data() {
            return [
                { tag: "0.08 snaps", value: 0.08, showZeroMark: true, expected: 0 },
                { tag: "-0.08 snaps", value: -0.08, showZeroMark: true, expected: 0 },
                { tag: "0.12 stays", value: 0.12, showZeroMark: true, expected: 0.12 },
                { tag: "no snap without the mark", value: 0.08, showZeroMark: false, expected: 0.08 }
            ]
        }

        function test_snap(data) {
            const dial = createTemporaryObject(dialComponent, scene, { showZeroMark: data.showZeroMark })
            dial.value = data.value
            dial.moved()
            fuzzyCompare(dial.value, data.expected, 1e-9)
        }

        function test_defaults() {
            const dial = createTemporaryObject(dialComponent, scene)
            compare(dial.from, -1)
            compare(dial.to, 1)
            compare(dial.value, 0)
            compare(dial.width, 25)
            compare(dial.height, 25)
        }
    }
}
