import QtQuick

// White multi-line plain text field.
Rectangle {
    id: root

    property alias text: field.text
    property alias editable: field.enabled
    property alias horizontalAlignment: field.horizontalAlignment

    signal editingFinished()

    color: "white"
    height: 25

    TextEdit {
        id: field
        anchors.fill: parent
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        color: "black"
        verticalAlignment: TextEdit.AlignVCenter
        selectByMouse: true
        onEditingFinished: root.editingFinished()
    }
}
