.pragma library

// Text forms of numbers and times shared by the pages, and the limits they
// are kept in. One rule decides what is not a number: nothing at all (null,
// undefined), a blank text, NaN and the infinities (a damaged packet can carry
// them). Such a value shows as a placeholder, never as "NaN" or "Infinity";
// pages that show a different placeholder pass it by name.

function toNumber(value) {
    if (value === null || value === undefined)
        return NaN
    if (typeof value === "string" && value.trim() === "")
        return NaN
    var n = Number(value)
    return isFinite(n) ? n : NaN
}

function isNumber(value) {
    return !isNaN(toNumber(value))
}

// A value that is not a number stays not a number: the caller decides what
// that means (see clamp01 for the fills' rule).
function clamp(value, low, high) {
    return Math.min(high, Math.max(low, value))
}

// 0...1; anything that is not a number counts as 0 (fully transparent).
function clamp01(value) {
    var n = toNumber(value)
    return isNaN(n) ? 0 : clamp(n, 0, 1)
}

// 0...1 where an infinity is taken at its word: +Infinity is the top end
// (the window's stored background opacity reads as fully opaque, so its
// texts stay readable), -Infinity the bottom; anything else that is not a
// number counts as 0, as in clamp01.
function clamp01Saturating(value) {
    return Number(value) === Infinity ? 1 : clamp01(value)
}

// The alpha of a background fill: its own opacity times the page's factor.
function fillAlpha(opacity, pageOpacity) {
    var a = toNumber(opacity) * toNumber(pageOpacity)
    return isNaN(a) ? 0 : clamp(a, 0, 1)
}

function _pad2(n) {
    return n < 10 ? "0" + n : "" + n
}

// The number with `decimals` decimals, then `unit` exactly as given (the
// caller chooses whether a blank leads it: "5.123V", "5.123 V"). A value
// that is not a number gives `placeholder`, "--" unless named.
function formatMetric(value, unit, decimals, placeholder) {
    var n = toNumber(value)
    if (isNaN(n))
        return placeholder === undefined ? "--" : placeholder
    return n.toFixed(decimals) + (unit === undefined ? "" : unit)
}

// Elapsed seconds as hh:mm:ss, whole seconds, negative as 0; hours keep
// growing past 99. A value that is not a number gives `placeholder`,
// "00:00:00" unless named (the wave page names "--:--:--").
function formatSeconds(seconds, placeholder) {
    var n = toNumber(seconds)
    if (isNaN(n))
        return placeholder === undefined ? "00:00:00" : placeholder
    var t = Math.max(0, Math.floor(n))
    var h = Math.floor(t / 3600)
    var m = Math.floor((t % 3600) / 60)
    var s = t % 60
    return _pad2(h) + ":" + _pad2(m) + ":" + _pad2(s)
}

// How long after `elapsedMs` the text formatSeconds(elapsed / 1000) shows
// next changes, plus `lateMs`: a clock that wakes only then shows the same
// texts as one that polls, without the wake-ups that change nothing (a timer
// may fire a little early; landing `lateMs` after the turn it still sees the
// new second). Below zero the text is "00:00:00" until the first second.
function msToNextSecond(elapsedMs, lateMs) {
    var n = toNumber(elapsedMs)
    var late = Math.max(0, toNumber(lateMs) || 0)
    if (isNaN(n))
        return 1000 + late
    if (n < 0)
        return 1000 - n + late
    return 1000 - (n % 1000) + late
}
