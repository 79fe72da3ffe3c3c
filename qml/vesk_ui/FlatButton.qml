import QtQuick
import QtQuick.Controls

// Flat rounded push button; isDefault turns it blue.
Button {
    id: control

    property bool isDefault: false
    property color normalColor: isDefault ? "#26a5de" : "#525252"
    property color hoverColor: Qt.lighter(normalColor, 1.25)
    property color activeColor: Qt.lighter(normalColor, 0.64)
    property color backgroundColorToUse: enabled ? normalColor : Qt.lighter("#525252", .8)
    property alias toolTip: toolTip

    implicitHeight: 25
    implicitWidth: implicitContentWidth + 25
    focusPolicy: Qt.StrongFocus
    font: theme.default_font

    VeskTheme { id: theme }

    VeskLazyToolTip {
        id: toolTip
        visible: control.hovered && text !== ""
        delay: 500
    }

    background: Rectangle {
        radius: 3
        color: control.enabled && (control.hovered || control.activeFocus)
               ? (control.pressed ? control.activeColor : control.hoverColor)
               : control.backgroundColorToUse
    }

    FocusHighlight {
        anchors.fill: parent
        visible: control.activeFocus
    }

    contentItem: Text {
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: !control.enabled ? Qt.lighter("silver") : control.down ? "silver" : "white"
        opacity: control.enabled ? 1.0 : 0.3
    }
}
