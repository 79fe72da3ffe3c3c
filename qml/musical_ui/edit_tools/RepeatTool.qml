import QtQuick

// A repeat: the region plays the given number of times.
RegionToolWindow {
    id: root

    signal createRepeatRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeRepeatRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal repeatToolClosing()

    createTitle: qsTr("Create Repeat")
    editTitle: qsTr("Edit Repeat")
    valueLabel: qsTr("Repeat Count")
    valueFrom: 1
    valueTo: 500
    defaultValue: "2"
    restoreWhenNotNumber: true

    onAccepted: (inBar, inBeat, outBar, outBeat, count) => {
        if (isEdit)
            changeRepeatRequest(inBar, inBeat, outBar, outBeat, count)
        else
            createRepeatRequest(inBar, inBeat, outBar, outBeat, count)
    }
    onWindowClosing: repeatToolClosing()
}
