import QtQuick
import QtTest

TestCase {
    id: testCase
    name: "MessageBox"

    function test_loadsByUrlAsEmptyPanel() {
        const component = Qt.createComponent("qrc:/qt/qml/com/veskworks/vesk_ui/qml/MessageBox.qml")
        compare(component.status, Component.Ready, component.errorString())
        const box = createTemporaryObject(component, testCase)
        compare(box.width, 500)
        compare(box.height, 500)
        compare(box.text, "")
        box.text = "Review notice"
        compare(box.children[0].children[0].text, "Review notice")
        compare(box.children[0].children[0].y, 0)
    }
}
