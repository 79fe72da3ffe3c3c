import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import com.veskworks.vesk_ui

// The show's printed score, one page or two side by side, with zoom. The buttons ask the player to
// move (pageChanged, counted from 1); the page turns when the player reports its new page through
// currentIndex.
Item {
    id: root

    property var imageListModel: null
    property var imageList: imageListModel
    property int currentIndex: 0
    property bool twoUpMode: false
    property string currentImage1: ""
    property string currentImage2: ""
    property real zoom: 1.0

    readonly property int pageStep: twoUpMode ? 2 : 1
    readonly property int pageCount: imageList ? imageList.length : 0

    signal pageChanged(int value)

    // Shows the page at currentIndex: alone, or with its partner of the spread (page 1 stands
    // alone on the right; 2 and 3, 4 and 5 stand together).
    function updateImages() {
        const even = currentIndex % 2 === 0
        currentImage1 = imageAt(!twoUpMode || !even ? currentIndex : currentIndex - 1)
        currentImage2 = twoUpMode ? imageAt(even ? currentIndex : currentIndex + 1) : ""
    }

    function imageAt(index) {
        return index >= 0 && index < pageCount ? imageList[index] : ""
    }

    // Keeps the point at the middle of the view in the middle while the pages grow or shrink.
    function setZoom(value) {
        const middle = pageArea.contentWidth > 0
                       ? (pageArea.contentX + pageArea.width / 2) / pageArea.contentWidth : 0.5
        zoom = value
        if (pageArea.contentWidth <= pageArea.width) {
            pageArea.contentX = 0
        } else {
            const wanted = middle * pageArea.contentWidth - pageArea.width / 2
            pageArea.contentX = Math.max(0, Math.min(wanted, pageArea.contentWidth - pageArea.width))
        }
        pageArea.returnToBounds()
    }

    onCurrentIndexChanged: updateImages()
    onTwoUpModeChanged: updateImages()
    onImageListChanged: updateImages()

    VeskTheme { id: theme }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 5
        color: theme.default_bg_color

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 5
            spacing: 12

            Flickable {
                id: pageArea
                objectName: "scorePageArea"

                readonly property real slotWidth: width * (root.twoUpMode ? 0.5 : 1) * root.zoom
                readonly property real slotHeight: height * root.zoom
                // Known at once, unlike the row's own width, which follows at the next polish.
                readonly property real pagesWidth: leftPage.width + pages.spacing + rightPage.width

                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: Math.max(pagesWidth, width)
                contentHeight: Math.max(slotHeight, height)
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.horizontal: ScrollBar {}
                ScrollBar.vertical: ScrollBar {}

                Row {
                    id: pages
                    x: Math.max(0, (pageArea.width - pageArea.pagesWidth) / 2)
                    spacing: root.twoUpMode ? 5 : 0

                    ScorePageSlot {
                        id: leftPage
                        objectName: "leftPage"
                        source: root.currentImage1
                        availableWidth: pageArea.slotWidth
                        availableHeight: pageArea.slotHeight
                        // A spread keeps its middle where the pages meet: page 1 stands on the right.
                        emptyWidth: root.twoUpMode ? rightPage.pageWidth : 0
                    }

                    ScorePageSlot {
                        id: rightPage
                        objectName: "rightPage"
                        source: root.currentImage2
                        availableWidth: pageArea.slotWidth
                        availableHeight: pageArea.slotHeight
                        emptyWidth: root.twoUpMode ? leftPage.pageWidth : 0
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 10

                FlatButton {
                    objectName: "previousPageButton"
                    text: "Previous"
                    onClicked: root.pageChanged(Math.max(0, root.currentIndex - root.pageStep) + 1)
                }

                FlatButton {
                    objectName: "nextPageButton"
                    text: "Next"
                    onClicked: {
                        if (root.imageList)
                            root.pageChanged(Math.min(root.pageCount - 1, root.currentIndex + root.pageStep) + 1)
                    }
                }

                FlatButton {
                    objectName: "pageModeButton"
                    text: root.twoUpMode ? "Single Page" : "Double Page"
                    onClicked: root.twoUpMode = !root.twoUpMode
                }

                VeskCustomSlider {
                    id: zoomSlider
                    objectName: "scoreZoomSlider"
                    from: 1.0
                    to: 3.0
                    stepSize: 0.01
                    step: 0.01
                    value: 1.0
                    zeroMark: 1.0
                    snapTolerance: 0
                    onValueChanged: root.setZoom(value)
                }
            }

            Text {
                objectName: "pageCaption"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                color: "white"
                font: theme.default_font
                text: root.imageList ? "Page " + (root.currentIndex + 1) + " of " + root.pageCount : "No Score"
            }
        }
    }
}
