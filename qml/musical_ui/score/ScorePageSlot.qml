import QtQuick

// One page of the score view. It keeps the page on screen while the next one loads: a hidden
// image takes the new source and changes places with the shown one once it is ready, so pages
// turn without flicker. The slot is as wide as the page it shows at the given size.
Item {
    id: slot

    // A data URL, or "" for an empty slot.
    property string source: ""
    // The largest size the page may take; the page keeps its aspect ratio inside it.
    property real availableWidth: 0
    property real availableHeight: 0
    // The width the slot keeps while it shows no page.
    property real emptyWidth: 0

    property int front: 0
    readonly property PageImage frontImage: front === 0 ? imageA : imageB
    readonly property PageImage backImage: front === 0 ? imageB : imageA
    readonly property real pageAspect: frontImage.status === Image.Ready && frontImage.implicitHeight > 0
                                       ? frontImage.implicitWidth / frontImage.implicitHeight : 0

    function bringForward() {
        if (backImage.pageSource === source && backImage.status !== Image.Loading)
            front = 1 - front
    }

    function settled(image) {
        if (image === backImage)
            bringForward()
    }

    readonly property real pageWidth: Math.min(availableWidth, availableHeight * pageAspect)

    width: source === "" ? emptyWidth : pageWidth
    height: availableHeight

    onSourceChanged: {
        backImage.pageSource = source
        // Ready at once from the cache: the swap waits for the next turn of the event loop.
        if (backImage.status !== Image.Loading)
            Qt.callLater(bringForward)
    }

    component PageImage: Image {
        property string pageSource: ""
        anchors.fill: parent
        source: pageSource
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        asynchronous: true
        cache: true
    }

    PageImage {
        id: imageA
        visible: slot.front === 0
        onStatusChanged: slot.settled(imageA)
    }

    PageImage {
        id: imageB
        visible: slot.front === 1
        onStatusChanged: slot.settled(imageB)
    }
}
