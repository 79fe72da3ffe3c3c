import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Icon-over-label tile that sinks into its shadow while pressed. Reads `theme` from the
// document that places it.
Item {
    id: baseControl

    property int offsetSize: 2
    property alias text: label.text
    property alias imageSource: icon.source
    property alias imageWidth: icon.width
    property alias imageHeight: icon.height
    property alias imageSourceSize: icon.sourceSize
    property bool showImage: true
    property alias toolTip: toolTip
    property bool hasImageSource: imageSource !== null && imageSource.toString() !== ""

    signal clicked()

    width: 64
    height: showImage && hasImageSource ? 42 : 42 - 24

    Button {
        id: button

        width: parent.width
        height: parent.height
        x: pressed ? baseControl.offsetSize : 0
        y: pressed ? baseControl.offsetSize : 0
        padding: 2
        focusPolicy: Qt.TabFocus

        onClicked: baseControl.clicked()
        Keys.onReturnPressed: baseControl.clicked()

        contentItem: ColumnLayout {
            spacing: 0

            Image {
                id: icon
                Layout.preferredWidth: 18
                Layout.preferredHeight: visible ? 18 : 0
                Layout.alignment: Qt.AlignHCenter
                fillMode: Image.PreserveAspectFit
                smooth: true
                clip: true
                visible: baseControl.hasImageSource && baseControl.showImage
                opacity: baseControl.enabled ? 1.0 : 0.3
            }

            Text {
                id: label
                Layout.fillWidth: true
                Layout.fillHeight: icon.visible
                font.pixelSize: 9
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: !baseControl.enabled ? "#666666" : button.hovered ? "white" : "silver"
            }
        }

        background: Rectangle {
            color: !baseControl.enabled ? Qt.lighter(theme.default_bg_color, 1.35)
                 : button.pressed || button.hovered ? Qt.lighter(theme.default_bg_color, 1.3)
                 : theme.default_bg_color

            FocusHighlight {
                anchors.fill: parent
                visible: button.activeFocus
            }

            BasicBevel {
                bevel_width: 1
            }
        }

        VeskLazyToolTip {
            id: toolTip
            visible: button.hovered && text !== ""
            delay: 500
        }
    }

    // The shadow of the tile's opaque rectangle, drawn from an image of what a DropShadow of radius
    // 8, 16 samples and colour #66000000 draws around a rectangle: the same pixels without the
    // effect's offscreen passes and shaders.
    BorderImage {
        readonly property int reach: 7

        x: button.x + (button.pressed ? 0 : 2) - reach
        y: button.y + (button.pressed ? 0 : 2) - reach
        z: -1
        width: button.width + 2 * reach
        height: button.height + 2 * reach
        source: "qrc:/images/button_shadow.png"
        border { left: 14; top: 14; right: 14; bottom: 14 }
    }
}
