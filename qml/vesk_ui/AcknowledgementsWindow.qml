import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import com.veskworks.vesk_ui

// Window with the acknowledgements text in a scrolling, read-only area.
Window {
    id: root

    property alias acknowledgementText: textArea.text

    title: qsTr("Acknowledgments")
    width: 640
    height: 480
    color: theme.default_bg_color
    visible: true
    flags: Qt.WindowCloseButtonHint | Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint
    modality: Qt.ApplicationModal

    VeskTheme { id: theme }

    Shortcut {
        sequence: "Escape"
        onActivated: root.close()
    }

    Item {
        anchors.fill: parent
        anchors.margins: 15

        ColumnLayout {
            anchors.fill: parent

            Text {
                Layout.fillWidth: true
                text: qsTr("Veskworks uses a variety of software components in its code. We acknowledge the following software components and licenses used in our code.")
                font: theme.default_font
                color: theme.light_text_color
                wrapMode: Text.WordWrap
            }

            Flickable {
                id: textFlick
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                interactive: false

                ScrollBar.vertical: CustomScrollBar {
                    policy: ScrollBar.AlwaysOn
                }

                TextArea.flickable: TextArea {
                    id: textArea
                    readOnly: true
                    wrapMode: Text.WordWrap
                    font: theme.default_font
                    color: theme.default_text_color
                    selectByMouse: true

                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.NoButton
                        cursorShape: Qt.IBeamCursor
                    }
                }
            }

            FlatButton {
                Layout.alignment: Qt.AlignHCenter | Qt.AlignVCenter
                text: "Close"
                isDefault: true
                onClicked: root.close()
            }
        }
    }
}
