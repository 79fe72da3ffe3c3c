import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The show download: the status line, the total progress and a Cancel button; errors come up in
// message windows whose acknowledgement lets the program go on. Byte counts arrive as numbers
// (double), so shows past 2 GiB count correctly.
Window {
    id: window

    signal cancel()
    signal downloadError(string msg)
    signal productTypeError(string msg)
    signal progressChanged(double bytesReceived, double total)
    signal totalProgressChanged(double bytesReceived, double total)
    signal statusChanged(string status)
    signal downloadErrorAcknowledged()
    signal productTypeErrorAcknowledged()

    property string downloadStatus: "Starting up..."

    // "received/total MB" above one mebibyte in total, else in kibibytes; whole units, the total at least 1.
    function progressLabel(bytesReceived, total) {
        const unit = total > 1048576 ? 1048576 : 1024
        const suffix = total > 1048576 ? " MB" : " kB"
        return Math.floor(bytesReceived / unit) + "/" + Math.max(1, Math.floor(total / unit)) + suffix
    }

    title: "Downloading Show"
    width: 480
    height: column.implicitHeight + 30
    modality: Qt.ApplicationModal
    flags: Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint
    color: theme.default_bg_color
    visible: true

    onStatusChanged: status => window.downloadStatus = status
    onDownloadError: msg => {
        downloadErrorDialog.text = msg
        downloadErrorDialog.visible = true
    }
    onProductTypeError: msg => {
        productTypeErrorDialog.text = msg
        productTypeErrorDialog.visible = true
    }
    onTotalProgressChanged: (bytesReceived, total) => {
        progressBar.value = total > 0 ? bytesReceived / total : 0
        progressText.text = window.progressLabel(bytesReceived, total)
    }

    VeskTheme {
        id: theme
    }

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 15
        spacing: 15

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: panelColumn.implicitHeight + 20
            color: Qt.lighter(theme.default_bg_color, 1.6)

            ColumnLayout {
                id: panelColumn

                anchors.fill: parent
                anchors.margins: 10
                spacing: 10

                RowLayout {
                    Layout.fillWidth: true

                    Text {
                        text: "Status: "
                        color: theme.default_text_color
                        font: theme.default_font
                    }
                    Text {
                        objectName: "statusText"
                        Layout.fillWidth: true
                        text: window.downloadStatus
                        elide: Text.ElideRight
                        color: theme.light_text_color
                        font: theme.default_font
                    }
                }

                RowLayout {
                    spacing: 10

                    FlatProgressBar {
                        id: progressBar
                        objectName: "progressBar"
                        Layout.preferredWidth: 300
                        value: 0
                    }
                    Text {
                        id: progressText
                        objectName: "progressText"
                        color: theme.default_text_color
                        font: theme.default_font
                    }
                }
            }
        }

        FlatButton {
            objectName: "cancelButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Cancel"
            onClicked: window.cancel()
        }
    }

    FlatDialogWindow {
        id: downloadErrorDialog
        objectName: "downloadErrorDialog"
        title: "Error"
        type: "ERROR"
        onAccepted: window.downloadErrorAcknowledged()
    }

    FlatDialogWindow {
        id: productTypeErrorDialog
        objectName: "productTypeErrorDialog"
        title: "Error"
        type: "ERROR"
        onAccepted: window.productTypeErrorAcknowledged()
    }
}
