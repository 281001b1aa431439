.pragma library

// Text forms of live readings shared by the pages. A reading that is not a
// finite number (no device yet, a damaged packet carrying NaN or infinity)
// shows as a placeholder instead of "NaN" or "Infinity".

function toNumber(value) {
    if (value === null || value === undefined || value === "")
        return NaN
    var n = Number(value)
    return isFinite(n) ? n : NaN
}

function isNumber(value) {
    return !isNaN(toNumber(value))
}

function clamp(value, low, high) {
    return Math.min(high, Math.max(low, value))
}

function clamp01(value) {
    var n = Number(value)
    return isNaN(n) ? 0 : clamp(n, 0, 1)
}

function pad2(n) {
    return n < 10 ? "0" + n : "" + n
}

// "--" when not a number, else the number with `digits` decimals and the
// unit appended as given (callers choose whether a blank separates them).
function formatMetric(value, digits, unit) {
    var n = toNumber(value)
    if (isNaN(n))
        return "--"
    return n.toFixed(digits) + (unit === undefined ? "" : unit)
}

// Elapsed seconds as hh:mm:ss; hours keep growing past 99.
function formatSeconds(value) {
    var n = toNumber(value)
    if (isNaN(n))
        return "00:00:00"
    var t = Math.max(0, Math.floor(n))
    var h = Math.floor(t / 3600)
    var m = Math.floor((t % 3600) / 60)
    var s = t % 60
    return pad2(h) + ":" + pad2(m) + ":" + pad2(s)
}
