.pragma library
.import "../common/format.js" as Format
.import "../chargeData/chargeData.js" as Charge

// Rules of the recordings page, kept apart from its layout.

// The wall time of a recording or a session, as the page shows it: local
// date and time to the second. Nothing known gives the placeholder.
function startText(ms) {
    var n = Format.toNumber(ms)
    if (isNaN(n) || n <= 0)
        return "--"
    var d = new Date(n)
    return d.getFullYear() + "-" + _pad2(d.getMonth() + 1) + "-" + _pad2(d.getDate()) + " "
            + _pad2(d.getHours()) + ":" + _pad2(d.getMinutes()) + ":" + _pad2(d.getSeconds())
}

function _pad2(n) {
    return n < 10 ? "0" + n : "" + n
}

function durationText(ms) {
    return Format.formatSeconds(Format.toNumber(ms) / 1000)
}

// Bytes in the unit that keeps three figures or more: "512 B", "12.3 KB",
// "4.56 MB", "1.20 GB" (1 KB = 1024 B, as file managers count).
function sizeText(bytes) {
    var n = Format.toNumber(bytes)
    if (isNaN(n) || n < 0)
        return "--"
    if (n < 1024)
        return Format.formatMetric(n, " B", 0)
    var units = [" KB", " MB", " GB", " TB"]
    var i = -1
    do {
        n /= 1024
        ++i
    } while (n >= 1024 && i < units.length - 1)
    return Format.formatMetric(n, units[i], n < 10 ? 2 : (n < 100 ? 1 : 0))
}

// A session ran as a fast charge when the voltage it was charged at (its
// mean) is one the charge page calls fast.
function isFastSession(session) {
    return session !== null && session !== undefined && Charge.isFastCharge(session.voltageMean)
}

// What the list shows as a recording's name: the user's note, else the file.
function titleOf(recording) {
    return recording.note !== undefined && recording.note !== "" ? recording.note : recording.name
}

// The list's rows as the view's ListModel takes them: sessions stay one
// value per row (a list of plain objects), read by the row's table.
function modelRows(recordings) {
    var rows = []
    for (var i = 0; i < recordings.length; ++i) {
        var r = recordings[i]
        rows.push({ file: r.file, name: r.name, note: r.note, startMs: r.startMs, durationMs: r.durationMs,
                    sizeBytes: r.sizeBytes, rows: r.rows, gaps: r.gaps, badLines: r.badLines, error: r.error,
                    active: r.active, sessionList: JSON.stringify(r.sessions) })
    }
    return rows
}
