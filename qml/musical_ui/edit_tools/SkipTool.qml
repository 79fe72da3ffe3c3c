import QtQuick

// A skip: the region plays through with the vamp light lit and may be left early.
RegionToolWindow {
    id: root

    signal createSkipRequest(var startBar, var startBeat, var endBar, var endBeat)
    signal changeSkipRequest(var startBar, var startBeat, var endBar, var endBeat)
    signal skipToolClosing()

    createTitle: qsTr("Create Skip")
    editTitle: qsTr("Edit Skip")
    showEventId: true

    onAccepted: (inBar, inBeat, outBar, outBeat, count) => {
        if (isEdit)
            changeSkipRequest(inBar, inBeat, outBar, outBeat)
        else
            createSkipRequest(inBar, inBeat, outBar, outBeat)
    }
    onWindowClosing: skipToolClosing()
}
