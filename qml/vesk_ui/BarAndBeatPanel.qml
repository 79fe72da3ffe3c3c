import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window

// In/Out bar and beat pickers of an edit tool, with optional microshift sliders and a
// Select All button. The controllers find the combo boxes by their object names. Reads
// `theme` from the document that places it.
Item {
    id: root

    property bool hasDuration: true
    property bool hasMicroshift: false
    property bool showSelectAll: false
    property int inMinMicroshift: 0
    property int inMaxMicroshift: 1
    property int outMinMicroshift: 0
    property int outMaxMicroshift: 1
    property alias inBar: inBarInput.displayText
    property alias outBar: outBarInput.displayText
    property alias inBeat: inBeatInput.displayText
    property alias outBeat: outBeatInput.displayText
    property alias inBarModel: inBarInput.model
    property alias comboBoxWidth: inBarInput.width
    property alias inShift: inSlider.value
    property alias inMicroshiftValue: inSlider.value
    property alias outShift: outSlider.value
    property alias outMicroshiftValue: outSlider.value
    property alias inShiftEnabled: inSlider.enabled
    property int panelWidth: parent ? parent.width : 0
    property int panelHeight: mainColumn.implicitHeight

    // The margins drive the anchors one way; the right and bottom ones follow the left and top.
    property int topMargin: 0
    property int leftMargin: 0
    readonly property int rightMargin: anchors.rightMargin
    readonly property int bottomMargin: anchors.bottomMargin

    signal inBeatInputUpdateRequest(var index)
    signal outBeatInputUpdateRequest(var index)
    signal inBarInputChanged()
    signal inBeatInputChanged()
    signal outBarInputChanged()
    signal outBeatInputChanged()
    signal pressEnter()

    function selectAll() {
        inBarInput.currentIndex = 0
        inBeatInput.currentIndex = 0
        outBarInput.currentIndex = outBarInput.count - 1
        outBeatInput.currentIndex = outBeatInput.count - 1
    }

    function setInMicroshiftMinMax(minValue: int, maxValue: int) {
        inMinMicroshift = minValue
        inMaxMicroshift = maxValue
    }

    function setOutMicroshiftMinMax(minValue: int, maxValue: int) {
        outMinMicroshift = minValue
        outMaxMicroshift = maxValue
    }

    width: panelWidth
    height: panelHeight
    anchors.topMargin: topMargin
    anchors.bottomMargin: topMargin
    anchors.leftMargin: leftMargin
    anchors.rightMargin: leftMargin

    ColumnLayout {
        id: mainColumn
        anchors.fill: parent
        spacing: 15

        RowLayout {
            ColumnLayout {
                objectName: "barColumn"
                Layout.preferredWidth: 100
                Layout.alignment: Qt.AlignTop

                Text {
                    text: root.hasDuration ? qsTr("In Bar") : qsTr("Bar")
                    font: theme.default_font
                    color: theme.default_text_color
                }

                CustomComboBox {
                    id: inBarInput
                    objectName: "inBarInput"
                    Layout.preferredWidth: 100
                    textRole: "bar"
                    onActivated: (index) => root.inBeatInputUpdateRequest(index)
                    onCurrentIndexChanged: root.inBarInputChanged()
                    onEnterPressed: root.pressEnter()
                }

                Text {
                    Layout.topMargin: 10
                    text: qsTr("Out Bar")
                    font: theme.default_font
                    color: theme.default_text_color
                    visible: root.hasDuration
                }

                CustomComboBox {
                    id: outBarInput
                    objectName: "outBarInput"
                    Layout.preferredWidth: 100
                    textRole: "bar"
                    visible: root.hasDuration
                    onActivated: (index) => root.outBeatInputUpdateRequest(index)
                    onCurrentIndexChanged: root.outBarInputChanged()
                    onEnterPressed: root.pressEnter()
                }
            }

            ColumnLayout {
                objectName: "beatColumn"
                Layout.preferredWidth: 100
                Layout.alignment: Qt.AlignTop

                Text {
                    text: root.hasDuration ? qsTr("In Beat") : qsTr("Beat")
                    font: theme.default_font
                    color: theme.default_text_color
                }

                CustomComboBox {
                    id: inBeatInput
                    objectName: "inBeatInput"
                    Layout.preferredWidth: 100
                    onCurrentIndexChanged: root.inBeatInputChanged()
                    onEnterPressed: root.pressEnter()
                }

                Text {
                    Layout.topMargin: 10
                    text: qsTr("Out Beat")
                    font: theme.default_font
                    color: theme.default_text_color
                    visible: root.hasDuration
                }

                CustomComboBox {
                    id: outBeatInput
                    objectName: "outBeatInput"
                    Layout.preferredWidth: 100
                    valueRole: "beats"
                    visible: root.hasDuration
                    onCurrentIndexChanged: root.outBeatInputChanged()
                    onEnterPressed: root.pressEnter()
                }
            }

            ColumnLayout {
                objectName: "microshiftColumn"
                Layout.preferredWidth: 100
                Layout.alignment: Qt.AlignTop

                Text {
                    text: root.hasDuration ? qsTr("In Shift") : qsTr("Microshift")
                    font: theme.default_font
                    color: theme.default_text_color
                    visible: root.hasMicroshift
                }

                VeskCustomSlider {
                    id: inSlider
                    Layout.preferredWidth: 150
                    from: root.inMinMicroshift
                    to: root.inMaxMicroshift
                    value: 0
                    showZeroMark: false
                    visible: root.hasMicroshift

                    VeskLazyToolTip {
                        visible: inSlider.hovered || inSlider.activeFocus
                        delay: 500
                        text: "Value: " + inSlider.value.toFixed(0)
                    }
                }

                Text {
                    Layout.topMargin: 10
                    text: qsTr("Out Microshift")
                    font: theme.default_font
                    color: theme.default_text_color
                    visible: root.hasDuration && root.hasMicroshift
                }

                VeskCustomSlider {
                    id: outSlider
                    Layout.preferredWidth: 150
                    from: root.outMinMicroshift
                    to: root.outMaxMicroshift
                    value: 0
                    showZeroMark: false
                    visible: root.hasDuration && root.hasMicroshift
                }
            }
        }

        FlatButton {
            text: "Select All"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 130
            Layout.preferredHeight: 30
            visible: root.showSelectAll
            onClicked: root.selectAll()
        }
    }
}
