import QtQuick

// Volume slider: a position p is shown and typed as 25 * ln(p) dB.
VeskCustomSlider {
    id: control

    sliderStep: 0.01
    from: 0.04076220398
    to: 1.0
    showZeroMark: true
    zeroMark: 0.7866278611
    customDisplayFunction: function (position) { return (25 * Math.log(position)).toFixed(3) }
    customInvertFunction: function (text) { return Math.exp(parseFloat(text) / 25) }

    VeskLazyToolTip {
        visible: control.hovered || control.activeFocus
        delay: 500
        text: "Value: " + (25 * Math.log(control.value)).toFixed(1) + " dB"
    }
}
