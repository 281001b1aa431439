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

// Port fields hold digits only, but an empty field or anything else still
// goes to the system manager, which keeps its own default then.
function portNumber(text) {
    return Number(String(text))
}
