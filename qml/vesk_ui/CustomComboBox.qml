import QtQuick
import QtQuick.Controls
import QtQuick.Window

// Dark combo box with key handling of its own and a drop shadow. Its list opens inside the
// window and is moved up when it would run past the window's bottom edge. Reads `theme`
// from the document that places it.
Item {
    id: root

    property alias currentIndex: comboBox.currentIndex
    readonly property alias currentValue: comboBox.currentValue
    readonly property alias count: comboBox.count
    property alias textRole: comboBox.textRole
    property alias valueRole: comboBox.valueRole
    property alias model: comboBox.model
    property alias displayText: comboBox.displayText
    readonly property alias mainLabel: mainLabel
    property alias delegate: comboBox.delegate
    readonly property alias choices: popup
    readonly property alias comboControl: comboBox
    property int minimumPopupWidth: -1
    property int offsetSize: 2
    property bool isCompleted: false
    property var font: theme.default_font
    property color default_bg_color: "#1b1b1b"
    property color default_popup_bg_color: Qt.lighter("#1b1b1b", 1.8)

    signal activated(int index)
    signal enterPressed()

    implicitWidth: comboBox.implicitWidth
    implicitHeight: comboBox.implicitHeight

    function valueAt(index) {
        return comboBox.valueAt(index)
    }

    function indexOfValue(value) {
        return comboBox.indexOfValue(value)
    }

    // y of the popup relative to a box whose top lies at boxTop in an area ending at
    // areaBottom: just below the box, or moved up by what would overrun the area plus 35.
    function popupY(boxTop, boxHeight, popupHeight, areaBottom) {
        const overlap = boxTop + popupHeight - areaBottom
        return overlap > 0 ? boxHeight - 1 - overlap - 35 : boxHeight - 1
    }

    // The popup lives inside the window, so the window is the area it must fit in.
    function placePopup() {
        const window = root.Window.window
        if (!window)
            return
        const boxTop = root.mapToItem(null, 0, 0).y
        popup.y = popupY(boxTop, comboBox.height, popup.height, window.height)
    }

    function highlightRow(row) {
        popupListView.currentIndex = Math.max(0, Math.min(row, comboBox.count - 1))
        comboBox.arrowSelection = true
    }

    // Takes the highlighted row as the current one when there is one and it differs.
    function takeHighlightedRow() {
        const row = popupListView.currentIndex
        if (row >= 0 && row !== comboBox.currentIndex)
            comboBox.currentIndex = row
    }

    function handleKeyPressed(event) {
        switch (event.key) {
        case Qt.Key_Space:
            if (popup.visible) {
                takeHighlightedRow()
                popup.close()
            } else {
                popup.open()
            }
            event.accepted = true
            break
        case Qt.Key_Enter:
        case Qt.Key_Return:
            if (popup.visible) {
                takeHighlightedRow()
                root.activated(comboBox.currentIndex)
                popup.close()
                event.accepted = true
            } else {
                root.enterPressed()
                event.accepted = false
            }
            break
        case Qt.Key_Up:
            if (popup.visible)
                highlightRow(popupListView.currentIndex - 1)
            event.accepted = true
            break
        case Qt.Key_Down:
            if (popup.visible)
                highlightRow(popupListView.currentIndex + 1)
            event.accepted = true
            break
        }
    }

    Component.onCompleted: {
        placePopup()
        isCompleted = true
    }

    // The box's shadow, offset by half of offsetSize across and offsetSize down, drawn from an
    // image of what a DropShadow of radius 8, 32 samples and colour #66000000 draws around an
    // opaque rectangle.
    BorderImage {
        x: comboBox.x - 3 + root.offsetSize / 2
        y: comboBox.y - 4 + root.offsetSize
        z: -1
        width: comboBox.width + 6
        height: comboBox.height + 8
        source: "qrc:/images/combo_box_shadow.png"
        border { left: 7; top: 8; right: 7; bottom: 8 }
    }

    ComboBox {
        id: comboBox

        property bool arrowSelection: false

        anchors.fill: parent
        implicitHeight: 30
        font: root.font
        enabled: root.enabled

        Keys.onPressed: (event) => root.handleKeyPressed(event)
        // Space acts on its press; the box's own handling would toggle the popup again on release.
        Keys.onReleased: (event) => { event.accepted = event.key === Qt.Key_Space }
        onActivated: (index) => root.activated(index)
        onEnabledChanged: indicator.requestPaint()
        onPressedChanged: indicator.requestPaint()

        background: Rectangle {
            implicitWidth: 120
            implicitHeight: 40
            radius: 0
            color: !comboBox.enabled ? Qt.lighter("#525252", 0.5)
                 : comboBox.pressed ? Qt.lighter(root.default_bg_color, 0.8)
                 : comboBox.hovered ? Qt.lighter(root.default_bg_color, 1.3)
                 : root.default_bg_color

            BasicBevel {}
        }

        contentItem: Text {
            id: mainLabel
            x: 8
            height: comboBox.height
            width: comboBox.width - comboBox.indicator.width - 15
            text: comboBox.displayText
            font: comboBox.font
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: !comboBox.enabled ? "gray" : comboBox.pressed ? "silver" : "white"
        }

        indicator: Canvas {
            x: comboBox.width - width - comboBox.rightPadding
            y: comboBox.topPadding + (comboBox.availableHeight - height) / 2
            width: 12
            height: 8
            contextType: "2d"

            onPaint: {
                const context = getContext("2d")
                context.reset()
                context.moveTo(0, 0)
                context.lineTo(width, 0)
                context.lineTo(width / 2, height)
                context.closePath()
                context.fillStyle = !comboBox.enabled ? "gray" : comboBox.pressed ? "silver" : "white"
                context.fill()
            }
        }

        popup: Popup {
            id: popup

            y: comboBox.height - 1
            width: Math.max(comboBox.width, root.minimumPopupWidth)
            height: Math.min(popupListView.contentHeight + topPadding + bottomPadding,
                             root.Window.window ? root.Window.window.height - topMargin - bottomMargin
                                                : popupListView.contentHeight + topPadding + bottomPadding)
            padding: 1
            topMargin: 6
            bottomMargin: 6

            onAboutToShow: {
                popupListView.currentIndex = comboBox.currentIndex
                root.placePopup()
            }

            contentItem: ListView {
                id: popupListView
                clip: true
                implicitHeight: contentHeight
                model: comboBox.delegateModel
                highlightMoveDuration: 0

                Rectangle {
                    id: popupScrollBar

                    readonly property real travel: popupListView.height - height

                    parent: popupListView
                    anchors.right: parent.right
                    width: 10
                    y: popupListView.visibleArea.yPosition * popupListView.height
                    height: popupListView.visibleArea.heightRatio * popupListView.height
                    color: "#69696a"

                    MouseArea {
                        property real grabY: 0

                        anchors.fill: parent
                        // The list would take the vertical drag for flicking.
                        preventStealing: true
                        onPressed: (mouse) => grabY = mouse.y
                        onPositionChanged: (mouse) => {
                            // With the whole list in view there is nothing to scroll.
                            if (popupScrollBar.travel <= 0)
                                return
                            const barY = Math.max(0, Math.min(popupScrollBar.y + mouse.y - grabY, popupScrollBar.travel))
                            popupListView.contentY = barY / popupScrollBar.travel
                                                     * (popupListView.contentHeight - popupListView.height)
                        }
                    }
                }
            }

            background: Rectangle {
                color: root.default_bg_color
                border.width: 0

                Rectangle {
                    anchors.fill: parent
                    z: -1
                    color: root.default_bg_color
                }

                BasicBevel {}
            }
        }

        delegate: ItemDelegate {
            id: row

            required property int index
            required property var model

            // With a text role: a string entry itself, a map's or list's field, else the model
            // item's field; without one, the entry itself.
            function rowText() {
                const entry = model.modelData
                if (!comboBox.textRole)
                    return entry
                if (typeof entry === "string" && entry !== "")
                    return entry
                if (entry !== undefined && entry !== null && typeof entry === "object"
                        && entry[comboBox.textRole] !== undefined)
                    return entry[comboBox.textRole]
                if (model[comboBox.textRole] !== undefined)
                    return model[comboBox.textRole]
                return qsTr("Undefined")
            }

            width: popupListView.width
            implicitHeight: 40
            padding: 0
            highlighted: popupListView.currentIndex === index

            contentItem: Rectangle {
                color: row.highlighted || (rowMouseArea.containsMouse && !comboBox.arrowSelection)
                       ? Qt.lighter(root.default_popup_bg_color, 1.3) : root.default_popup_bg_color

                MouseArea {
                    id: rowMouseArea
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                    onEntered: comboBox.arrowSelection = false
                }

                Text {
                    id: rowLabel
                    x: 5
                    width: row.width - 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(row.rowText())
                    color: "white"
                    font: comboBox.font
                    elide: Text.ElideRight
                }

                VeskLazyToolTip {
                    text: rowLabel.text
                    visible: rowMouseArea.containsMouse && rowLabel.truncated
                    delay: 1000
                    timeout: 5000
                }
            }

            background: Item {}
        }

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.color: theme.default_selected_color_intense
            border.width: 2
            opacity: 0.7
            visible: comboBox.activeFocus
        }
    }
}
