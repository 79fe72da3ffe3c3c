import QtQuick

// A vamp: the region loops the given number of times, or until released when the count is "∞".
RegionToolWindow {
    id: root

    signal createVampRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeVampRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal vampToolClosing()

    createTitle: qsTr("Create Vamp")
    editTitle: qsTr("Edit Vamp")
    valueLabel: qsTr("Vamp Count")
    valueFrom: 0
    valueTo: 500
    defaultValue: "\u221E"
    endlessAtZero: true
    checkWhenEdited: true
    showEventId: true

    onAccepted: (inBar, inBeat, outBar, outBeat, count) => {
        if (isEdit)
            changeVampRequest(inBar, inBeat, outBar, outBeat, count)
        else
            createVampRequest(inBar, inBeat, outBar, outBeat, count)
    }
    onWindowClosing: vampToolClosing()
}
