import QtQuick

// A transposition of the region by a number of half steps.
RegionToolWindow {
    id: root

    signal createTransposeRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeTransposeRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal transposeToolClosing()

    createTitle: qsTr("Transpose Key")
    editTitle: qsTr("Edit Transposition")
    valueLabel: qsTr("Half Steps")
    valueFrom: -6
    valueTo: 6
    defaultValue: "0"
    checkWhenEdited: true
    showSelectAll: true

    onAccepted: (inBar, inBeat, outBar, outBeat, count) => {
        if (isEdit)
            changeTransposeRequest(inBar, inBeat, outBar, outBeat, count)
        else
            createTransposeRequest(inBar, inBeat, outBar, outBeat, count)
    }
    onWindowClosing: transposeToolClosing()
}
