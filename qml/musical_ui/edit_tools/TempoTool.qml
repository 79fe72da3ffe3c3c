import QtQuick

// A tempo scale of the region, in percent of the song's tempo.
RegionToolWindow {
    id: root

    signal createTempoRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeTempoRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal tempoToolClosing()

    createTitle: qsTr("Scale Tempo")
    editTitle: qsTr("Edit Tempo Scale")
    valueLabel: qsTr("Percent Change")
    valueFrom: 50
    valueTo: 200
    defaultValue: "100"
    checkWhenEdited: true
    restoreWhenNotNumber: true
    showSelectAll: true

    onAccepted: (inBar, inBeat, outBar, outBeat, count) => {
        if (isEdit)
            changeTempoRequest(inBar, inBeat, outBar, outBeat, count)
        else
            createTempoRequest(inBar, inBeat, outBar, outBeat, count)
    }
    onWindowClosing: tempoToolClosing()
}
