.pragma library

// The rules of the system settings page, kept apart from its layout so that
// they can be checked without building the page. Scaling and fills: see
// settingsScale.js.

function showLeftPanel(cardWidth, cardHeight, unit) {
    return cardWidth >= 96 * unit && cardHeight >= 58 * unit
}

// One key press of the hidden driver-tools code. Only keys that type exactly
// one character count; the buffer keeps the last three of them, so a stray
// letter before the code does not spoil it.
//   { buffer: new buffer, toggle: true when the code is complete }
function nextKeyBuffer(buffer, keyText) {
    var text = String(keyText === undefined || keyText === null ? "" : keyText).toLowerCase()
    if (text.length !== 1)
        return { buffer: buffer, toggle: false }
    var next = (buffer + text).slice(-3)
    if (next === "qzv")
        return { buffer: "", toggle: true }
    return { buffer: next, toggle: false }
}

// Upgrade states shown by the state label. The label's words are chosen
// from the state when it is drawn, so a language switch re-words it.
var stateNone = ""
var stateRunning = "running"
var stateComplete = "complete"
var stateFailed = "failed"
var stateDriver = "driver"      // a driver action's prompt or result text

// Colour roles of the state label.
var colorText = "text"
var colorOk = "ok"
var colorWarn = "warn"
var colorYellow = "yellow"

// A progress report: 100 completes the upgrade; below it the text colour,
// or yellow while FEL is not ready.
function afterProgress(state, value, felReady) {
    if (value >= 100)
        return { state: stateComplete, color: colorOk }
    return { state: state, color: felReady ? colorText : colorYellow }
}

// FEL went away: a flash between 0 and 100 has failed; at 0 nothing ran,
// at 100 it had already finished.
function felLostFails(felReady, barValue) {
    return !felReady && barValue !== 0 && barValue !== 100
}

// A USB change resets the panel unless it would hide the outcome of a flash
// that is still running: a disconnect mid-way keeps its state.
function usbChangeResets(connected, barValue, state) {
    if (!connected)
        return barValue === 100 || state === stateComplete
    return barValue === 0 || barValue === 100 || state === stateComplete || state === stateFailed
}

function percentText(value) {
    return Math.round(Number(value)) + "%"
}

function opacityPercentText(opacity) {
    return Math.round(100 * Number(opacity)) + "%"
}

function orDashes(text) {
    return (text === undefined || text === null || String(text) === "") ? "--" : String(text)
}

// The log-export status line is a link only while it names the archive.
function exportStatusIsAccent(text) {
    return String(text).indexOf(".zip") >= 0
}

// What is wrong with a typed host, or "" when the system manager may take
// it. An empty field is fine (the manager puts its built-in host back); an
// "http://" or "https://" in front and slashes at the end are fine (the
// manager adds or trims them). The rest must be one host name, IPv4 or
// bracketed IPv6 address: a blank, a port, a path or an over-long name would
// give URLs that no server answers, so they are refused rather than stored.
var hostBlank = "blank"
var hostTooLong = "tooLong"
var hostPort = "port"
var hostForm = "form"
function hostProblem(text) {
    var h = String(text === undefined || text === null ? "" : text).trim()
    if (h === "")
        return ""
    if (/\s/.test(h))
        return hostBlank
    var lower = h.toLowerCase()
    if (lower.indexOf("https://") === 0)
        h = h.slice(8)
    else if (lower.indexOf("http://") === 0)
        h = h.slice(7)
    h = h.replace(/\/+$/, "")
    if (h.length > 253)
        return hostTooLong
    if (h === "")
        return hostForm
    if (/^\[[0-9A-Fa-f:.]+\]$/.test(h))
        return h.indexOf(":") >= 0 ? "" : hostForm
    if (/:[0-9]*$/.test(h))
        return hostPort
    var labels = h.split(".")
    for (var i = 0; i < labels.length; ++i) {
        if (!/^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$/.test(labels[i]))
            return hostForm
    }
    return ""
}

// What is wrong with a typed port, or "": digits only, 1 to 65535. Leading
// and trailing blanks are forgiven, nothing else is dropped or guessed.
var portEmpty = "empty"
var portNotNumber = "notNumber"
var portRange = "range"
function portProblem(text) {
    var t = String(text === undefined || text === null ? "" : text).trim()
    if (t === "")
        return portEmpty
    if (!/^[0-9]+$/.test(t))
        return portNotNumber
    var n = Number(t)
    return (n < 1 || n > 65535) ? portRange : ""
}

// A port field's text as the number the manager takes; only called once
// portProblem found nothing.
function portNumber(text) {
    return Number(String(text).trim())
}
