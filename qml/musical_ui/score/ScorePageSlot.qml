import QtQuick

// One page of the score view. It keeps the page on screen while the next one loads: a hidden
// image takes the new source (or the new size) and changes places with the shown one once it is
// ready, so pages turn and zoom without flicker. The page is decoded at about the size it is shown
// at, in steps, so that zooming does not decode it at every step. The slot is as wide as the page
// it shows at the given size.
Item {
    id: slot

    // The page's image URL, or "" for an empty slot.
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

    // The size the page is decoded to fit, in device pixels.
    readonly property int decodeWidth: decodeStep(availableWidth)
    readonly property int decodeHeight: decodeStep(availableHeight)
    // Counts what the slot asked its images to show; the latest ask is the one to bring forward.
    property int requests: 0

    function decodeStep(length) {
        const step = 256
        return Math.max(1, Math.ceil(length * Screen.devicePixelRatio / step)) * step
    }

    function load() {
        const image = backImage
        // Emptied first, so that the new size does not load the old page; its status change then
        // belongs to the previous ask.
        image.pageSource = ""
        image.sourceSize = Qt.size(decodeWidth, decodeHeight)
        image.request = ++requests
        image.pageSource = source
        // Ready at once from the cache: the swap waits for the next turn of the event loop.
        if (image.status !== Image.Loading)
            Qt.callLater(bringForward)
    }

    function bringForward() {
        if (backImage.request === requests && backImage.status !== Image.Loading)
            front = 1 - front
    }

    function settled(image) {
        if (image === backImage)
            bringForward()
    }

    readonly property real pageWidth: Math.min(availableWidth, availableHeight * pageAspect)

    width: source === "" ? emptyWidth : pageWidth
    height: availableHeight

    onSourceChanged: load()
    onDecodeWidthChanged: Qt.callLater(resize)
    onDecodeHeightChanged: Qt.callLater(resize)

    function resize() {
        if (source !== "")
            load()
    }

    component PageImage: Image {
        property string pageSource: ""
        property int request: 0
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
