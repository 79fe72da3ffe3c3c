import QtQuick
import QtQuick.Controls
import com.veskworks.vesk_ui

// A button, a switch to its right and the switch's caption, centred vertically.
Item {
    id: root

    property alias toggleText: caption.text
    property alias buttonText: packageButton.text
    property alias toggled: toggleSwitch.checked
    property alias fontSize: caption.font.pixelSize
    readonly property alias toggle: toggleSwitch
    readonly property alias button: packageButton
    property real spacing: 5

    signal clicked()

    implicitHeight: packageButton.implicitHeight + toggleSwitch.implicitHeight
    implicitWidth: packageButton.implicitWidth + toggleSwitch.implicitWidth

    VeskTheme { id: theme }

    FlatButton {
        id: packageButton
        width: 80
        x: root.spacing
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Package")
        onClicked: root.clicked()
        Keys.onReturnPressed: root.clicked()
    }

    Switch {
        id: toggleSwitch
        anchors.left: packageButton.right
        anchors.leftMargin: root.spacing
        anchors.verticalCenter: parent.verticalCenter
        scale: activeFocus ? 0.75 : 0.65
        Keys.onReturnPressed: toggle()
    }

    Label {
        id: caption
        anchors.left: toggleSwitch.right
        anchors.leftMargin: root.spacing
        anchors.verticalCenter: parent.verticalCenter
        color: theme.default_text_color
    }
}
