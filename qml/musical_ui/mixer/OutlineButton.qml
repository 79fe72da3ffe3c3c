import QtQuick
import com.veskworks.vesk_ui

// Small square outlined toggle of the mixer (mute "M", solo "S"). It never toggles itself:
// `checked` follows the model, and a click only emits `clicked`.
Item {
    id: control

    property string text: "M"
    property bool checked: false
    property string toolTipText: ""
    property color controlColor: "#26a5de"
    property color uncheckedColor: "#333333"
    property color checkedFillColor: Qt.darker(controlColor, 4)
    property color uncheckedFillColor: theme.default_bg_color
    property color checkedFontColor: theme.tab_selected_text_color
    property color uncheckedFontColor: "gray"
    readonly property int textMargin: 2
    readonly property bool hovered: mouseArea.containsMouse

    signal clicked()

    implicitWidth: Math.max(label.implicitWidth, label.implicitHeight) + 2 * textMargin
    implicitHeight: implicitWidth

    VeskTheme { id: theme }

    Rectangle {
        id: frame

        readonly property color fill: control.checked ? control.checkedFillColor : control.uncheckedFillColor
        readonly property color line: !control.enabled ? "#333333"
                                      : control.checked ? control.controlColor : control.uncheckedColor

        anchors.fill: parent
        radius: 4
        border.width: 1
        color: control.hovered && control.enabled ? Qt.lighter(fill, 1.25) : fill
        border.color: control.hovered && control.enabled ? Qt.lighter(line, 1.5) : line
    }

    Text {
        id: label

        readonly property color tint: !control.enabled ? "dimgray"
                                      : control.checked ? control.checkedFontColor : control.uncheckedFontColor

        anchors.centerIn: parent
        text: control.text
        font: theme.small_font
        color: control.hovered && control.enabled ? Qt.lighter(tint, 1.5) : tint
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: control.clicked()
    }

    VeskLazyToolTip {
        visible: control.hovered && control.toolTipText !== ""
        delay: 500
        text: control.toolTipText
    }
}
