import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

// Square transport button: gradient face, icon with a toggled tint, an optional pulsing
// highlight and an optional drop-down chevron.
DelayButton {
    id: control

    property color textColor: "silver"
    property bool showText: false
    property bool toggled: false
    property bool colorToggledOn: false
    property bool radiant: false
    property bool showDownChevron: false
    property var imageSource
    property var toggledOnImageSource
    property int pressOffsetX: 2
    property int pressOffsetY: 4
    property alias toolTip: toolTip

    readonly property real iconOpacity: pressed || !enabled ? 0.5 : 1.0

    implicitHeight: 52
    implicitWidth: implicitHeight
    focusPolicy: Qt.TabFocus
    font: theme.default_font

    Keys.onReturnPressed: control.clicked()

    VeskTheme { id: theme }

    VeskLazyToolTip {
        id: toolTip
        visible: control.hovered && text !== ""
        delay: 500
    }

    contentItem: ColumnLayout {
        spacing: 0

        Item { Layout.fillHeight: true }

        Item {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            Layout.alignment: Qt.AlignHCenter

            Item {
                width: parent.width
                height: parent.height
                x: control.pressed ? control.pressOffsetX : 0
                y: control.pressed ? control.pressOffsetY : 0

                Image {
                    id: icon
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectFit
                    opacity: control.iconOpacity
                    source: control.toggled && control.toggledOnImageSource ? control.toggledOnImageSource
                          : control.imageSource ? control.imageSource : ""
                }

                Colorize {
                    anchors.fill: icon
                    source: icon
                    hue: 0.547
                    saturation: 0.82
                    lightness: -0.3
                    visible: control.toggled && control.colorToggledOn && control.enabled
                }
            }
        }

        Text {
            Layout.fillWidth: true
            text: control.text
            font: theme.default_font
            color: control.down ? Qt.lighter(control.textColor, 0.75) : control.textColor
            opacity: control.enabled ? 1.0 : 0.3
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            visible: control.showText
        }

        Item { Layout.fillHeight: true }
    }

    Image {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: control.pressed ? 2 : 5
        anchors.bottomMargin: control.pressed ? 4 : 7
        width: 10
        height: 5
        source: "qrc:/images/arrow_drop_down.svg"
        fillMode: Image.PreserveAspectFit
        opacity: control.iconOpacity
        visible: control.showDownChevron
    }

    background: Item {
        Rectangle {
            id: face
            anchors.fill: parent
            gradient: Gradient {
                GradientStop {
                    position: 0.0
                    color: !control.enabled ? "#181818"
                         : Qt.lighter(control.pressed ? Qt.lighter("#181818", .4)
                                      : control.hovered ? Qt.lighter("#181818", .6) : "black", 1.5)
                }
                GradientStop {
                    position: 1.0
                    color: Qt.lighter(control.pressed ? Qt.lighter("#282828", .8) : "#222222", 1.5)
                }
            }
        }

        FocusHighlight {
            anchors.fill: parent
            visible: control.activeFocus
        }

        Colorize {
            id: radiance
            anchors.fill: face
            source: face
            hue: 0.547
            saturation: 0.87
            lightness: 0.10
            visible: control.radiant && control.enabled

            // The glow pulses only while it shows, stepped by a timer rather than animated: an
            // animation would redraw the window at the display's rate for as long as it shows.
            Timer {
                // Time the glow has shown; it stands still while the glow is hidden.
                property real shownMs: 0
                property real lastStepMs: 0

                // Piecewise-linear through the values, 800 ms to each, looping.
                function valueAt(values, ms) {
                    const segment = Math.floor(ms / 800)
                    const from = values[(segment + values.length - 1) % values.length]
                    const to = values[segment % values.length]
                    return from + (to - from) * (ms % 800) / 800
                }

                interval: 33
                repeat: true
                running: radiance.visible
                onRunningChanged: lastStepMs = Date.now()
                onTriggered: {
                    const now = Date.now()
                    shownMs += now - lastStepMs
                    lastStepMs = now
                    radiance.hue = valueAt([0.547, 0.58], shownMs)
                    radiance.lightness = valueAt([0.35, 0.10, 0.16, 0.05], shownMs)
                }
            }
        }
    }
}
