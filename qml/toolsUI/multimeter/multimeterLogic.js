.pragma library

// The multimeter page's rules, kept apart from its layout so that they can be
// checked without building the page.
//
// Mode numbers are the instrument's own (1 voltage, 2 resistance,
// 3 capacitance, 4 diode, 5 buzzer, anything else: none). On the instrument's
// multimeter screen (screen 4) the same functions are numbered from 0 in the
// second layer of a control packet.

var screenMultimeter = 4
var unusedLayer = 255
var directionToInstrument = 1
var modeDiode = 4
var modeBuzzer = 5

// Index into the page's text lists: the mode for 1..5, 0 (none) otherwise.
function modeIndex(mode) {
    var m = Number(mode)
    return (m >= 1 && m <= 5 && Math.floor(m) === m) ? m : 0
}

function gaugeFuncForMode(mode) {
    var m = modeIndex(mode)
    return m > 0 ? m - 1 : unusedLayer
}

function modeFromLayer1(layer1) {
    var l = Number(layer1)
    return (l >= 0 && l <= 4 && Math.floor(l) === l) ? l + 1 : 0
}

function effectiveMode(selectedMode, reportedMode) {
    return selectedMode > 0 ? selectedMode : reportedMode
}

// The selection after the instrument reported a mode. The instrument reports
// its buzzer function as diode, so that report must not undo a chosen buzzer.
function selectionAfterReport(selectedMode, reportedMode) {
    if (!(reportedMode > 0))
        return selectedMode
    if (reportedMode === modeDiode && (selectedMode === modeDiode || selectedMode === modeBuzzer))
        return selectedMode
    return reportedMode
}

// The selection after a control request from the instrument's own screen;
// only its multimeter screen concerns this page.
function selectionAfterRequest(selectedMode, layer0, layer1) {
    if (layer0 !== screenMultimeter)
        return selectedMode
    var m = modeFromLayer1(layer1)
    return m > 0 ? m : selectedMode
}

// The control packet's arguments for a function button, in the order
// sendUiControlPacket takes them, or null when the mode has no function.
function controlPacketFor(mode) {
    var f = gaugeFuncForMode(mode)
    if (f === unusedLayer)
        return null
    return [screenMultimeter, f, unusedLayer, unusedLayer, directionToInstrument]
}

function _present(value) {
    return value !== undefined && value !== null && String(value) !== ""
}

// A row of the records table from one entry of the link's current table.
function historyRow(entry) {
    var e = (entry !== undefined && entry !== null) ? entry : {}
    function valueText(key) {
        return _present(e[key]) ? String(e[key]) : "--"
    }
    return {
        // Not shown: lets the context menu follow its record when rows move.
        id: _present(e.id) ? String(e.id) : "",
        dateTime: _present(e.dateTime) ? String(e.dateTime) : "",
        VoltageValue: valueText("VoltageValue"),
        ResistanceValue: valueText("ResistanceValue"),
        CapacitanceValue: valueText("CapacitanceValue"),
        DiodeValue: valueText("DiodeValue")
    }
}

// The read-out's text while there is no reading.
var noReadingText = "--"

function numericText(value) {
    return _present(value) ? String(value) : noReadingText
}

// The no-reading mark: two dashes drawn at the size the read-out's digits
// take in its box. A hyphen of the read-out's font is a third of a digit
// wide and thin, so "--" at that size reads as two small bars; each dash is
// instead most of a digit wide and as thick as a digit's stroke, and sits
// where the digits' middle would be.
//   boxHeight         height of the read-out's box
//   pixelSize         the read-out font's size before fitting, and the
//   minimumPixelSize  smallest size fitting may shrink it to
//   lineHeight, ascent, digitAdvance, digitHeight
//                     the font's metrics at pixelSize
// Answers the dash width, thickness, the gap between the dashes and the
// dashes' centre line from the box's top.
function noReadingDashes(boxHeight, pixelSize, minimumPixelSize, lineHeight, ascent, digitAdvance, digitHeight) {
    if (!(pixelSize > 0) || !(lineHeight > 0))
        return { width: 0, thickness: 0, gap: 0, centreY: boxHeight / 2 }
    // Fitting shrinks the font until a line fits the box's height.
    var scale = Math.min(1, Math.max(minimumPixelSize / pixelSize, boxHeight / lineHeight))
    return {
        width: Math.round(0.85 * digitAdvance * scale),
        thickness: Math.max(2, Math.round(0.16 * digitHeight * scale)),
        gap: Math.round(0.3 * digitAdvance * scale),
        // The line is centred in the box; the digits stand on its baseline.
        centreY: (boxHeight - lineHeight * scale) / 2 + (ascent - digitHeight / 2) * scale
    }
}

// A blank rather than nothing, so the unit's line keeps its height.
function unitText(unit) {
    return _present(unit) ? String(unit) : " "
}

function _twoDigits(n) {
    return (n < 10 ? "0" : "") + n
}

// The name proposed for an export made at date (local time), in the form
// the program's other files are stamped: multimeter_records_20260309_120501.csv.
function exportFileName(date) {
    return "multimeter_records_" + date.getFullYear() + _twoDigits(date.getMonth() + 1) + _twoDigits(date.getDate())
            + "_" + _twoDigits(date.getHours()) + _twoDigits(date.getMinutes()) + _twoDigits(date.getSeconds()) + ".csv"
}

// The last part of a path.
function fileName(path) {
    var p = String(path)
    return p.substring(p.lastIndexOf("/") + 1)
}

// Where the context menu opens: at the pointer, but kept at least 8 px
// inside the page on the right and at the bottom.
function menuPosition(x, y, pageWidth, pageHeight, menuWidth, menuHeight) {
    return {
        x: Math.max(0, Math.min(x, pageWidth - menuWidth - 8)),
        y: Math.max(0, Math.min(y, pageHeight - menuHeight - 8))
    }
}

// How to bring the table's model from the rows it shows (their record ids,
// newest first) to the link's new table. Refilling the model throws a
// scrolled view back to the top, so the usual changes are made in place:
//   { kind: "same" }                     nothing changed
//   { kind: "prepend", count: k }        k new records on top (the oldest
//                                        may have fallen off the end)
//   { kind: "remove", row: r }           one row deleted
//   { kind: "reload" }                   anything else (cleared, reordered)
function modelUpdate(oldIds, newIds) {
    var n = oldIds.length
    var m = newIds.length
    if (m === 0 || n === 0)
        return (m === 0 && n === 0) ? { kind: "same" } : { kind: "reload" }
    var anonymous = function (ids) {
        for (var i = 0; i < ids.length; ++i)
            if (ids[i] === "")
                return true
        return false
    }
    if (anonymous(oldIds) || anonymous(newIds))
        return { kind: "reload" }
    // Where the old first row is now.
    var k = newIds.indexOf(oldIds[0])
    if (k === 0 && m === n) {
        for (var a = 0; a < n; ++a)
            if (oldIds[a] !== newIds[a])
                return { kind: "reload" }
        return { kind: "same" }
    }
    if (k > 0) {
        for (var b = k; b < m; ++b)
            if (newIds[b] !== oldIds[b - k])
                return { kind: "reload" }
        return { kind: "prepend", count: k }
    }
    if (m === n - 1) {
        var r = 0
        while (r < m && oldIds[r] === newIds[r])
            ++r
        for (var c = r; c < m; ++c)
            if (newIds[c] !== oldIds[c + 1])
                return { kind: "reload" }
        return { kind: "remove", row: r }
    }
    return { kind: "reload" }
}

// Where the record the context menu was opened on, or the highlighted one,
// is after the table changed: new readings arrive at the top, so the row
// number alone would point at another record. -1 when the record is
// gone; the row itself when the record carries no id.
function rowOfRecord(rows, recordId, row) {
    if (recordId === undefined || recordId === null || recordId === "")
        return row
    for (var i = 0; i < rows.length; ++i) {
        if (rows[i].id === recordId)
            return i
    }
    return -1
}

// The row a delete may act on, or -1 when the table has shrunk under it.
function deletableRow(row, rowCount) {
    return (row >= 0 && row < rowCount) ? row : -1
}

function tableExpandedHeight(w, pageHeight) {
    return Math.max(18 * w, 0.42 * pageHeight)
}

function readoutPanelHeight(tableVisible, pageHeight) {
    return (tableVisible ? 0.32 : 0.52) * pageHeight
}

function numericPixelSize(panelWidth, panelHeight) {
    return Math.min(0.68 * panelHeight, 0.18 * panelWidth)
}

function numericMinimumPixelSize(w) {
    return Math.max(40, 4.4 * w)
}

function unitPixelSize(panelHeight, w) {
    return Math.min(0.2 * panelHeight, 5.5 * w)
}

function unitMinimumPixelSize(w) {
    return Math.max(22, 2.2 * w)
}
