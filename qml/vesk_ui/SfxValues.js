.pragma library

// Values of the sound-effect tools.

// Decibels of a volume slider position (the slider shows 25 ln(v) dB).
function decibels(position) {
    return 25 * Math.log(position)
}

// Slider position to the linear gain the host takes, through its decibel value.
function linearGain(position) {
    return Math.pow(10, decibels(position) / 20)
}

// Seconds as typed to whole milliseconds; no number, or a negative one, gives 0, and a time too
// long for an int parameter is held at its maximum instead of wrapping.
function fadeMilliseconds(text) {
    const seconds = parseFloat(text)
    return isNaN(seconds) ? 0 : Math.trunc(Math.min(Math.max(0, seconds) * 1000, 2147483647))
}
