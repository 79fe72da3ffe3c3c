import QtQuick

// A cut: playback jumps from the in position to the out position.
RegionToolWindow {
    id: root

    signal createCutRequest(var startBar, var startBeat, var endBar, var endBeat)
    signal changeCutRequest(var startBar, var startBeat, var endBar, var endBeat)
    signal cutToolClosing()

    createTitle: qsTr("Create Cut")
    editTitle: qsTr("Edit Cut")

    onAccepted: (inBar, inBeat, outBar, outBeat, count) => {
        if (isEdit)
            changeCutRequest(inBar, inBeat, outBar, outBeat)
        else
            createCutRequest(inBar, inBeat, outBar, outBeat)
    }
    onWindowClosing: cutToolClosing()
}
