.pragma library
.import "../common/format.js" as Format

// The arithmetic of the recording view: its window onto the recording (a
// start and a span in seconds of the recording) under zoom and drag, and
// the time labels under the chart. Pure functions of their arguments.

// Shortest window: a few seconds still show a handful of rows each side.
var minSpanS = 5
// One wheel notch zooms by this factor.
var wheelFactor = 1.25

// `start` moved so that [start, start + span] stays inside [fullStart, fullStart + fullSpan].
function clampStart(start, span, fullStart, fullSpan) {
    var s = Math.min(start, fullStart + fullSpan - span)
    return Math.max(fullStart, s)
}

// The span after `steps` wheel notches (positive zooms in), kept between
// minSpanS and the whole recording.
function zoomedSpan(span, steps, fullSpan) {
    var s = span * Math.pow(wheelFactor, -steps)
    return Math.max(Math.min(minSpanS, fullSpan), Math.min(fullSpan, s))
}

// The window after zooming about the time under the pointer, which stays
// under it: { start, span }.
function zoomAt(start, span, anchorS, steps, fullStart, fullSpan) {
    var newSpan = zoomedSpan(span, steps, fullSpan)
    var ratio = span > 0 ? (anchorS - start) / span : 0.5
    var newStart = anchorS - ratio * newSpan
    return { start: clampStart(newStart, newSpan, fullStart, fullSpan), span: newSpan }
}

// The window's start after dragging the chart by dx pixels of a plot
// `plotWidth` wide (right moves the view back in time).
function dragged(startAtPress, span, dx, plotWidth, fullStart, fullSpan) {
    if (plotWidth <= 0)
        return startAtPress
    return clampStart(startAtPress - dx / plotWidth * span, span, fullStart, fullSpan)
}

// The window's start that centres it on time `s` (a click on the preview).
function centredOn(s, span, fullStart, fullSpan) {
    return clampStart(s - span / 2, span, fullStart, fullSpan)
}

var _steps = [1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400]

// The label step for a span: the smallest whose labels (both ends counted)
// number at most maxLabels.
function tickStep(span, maxLabels) {
    for (var i = 0; i < _steps.length; ++i)
        if (Math.floor(span / _steps[i]) + 1 <= maxLabels)
            return _steps[i]
    return Math.ceil(span / maxLabels / 86400) * 86400
}

// The label times inside [start, start + span], on multiples of the step
// counted from the recording's first row (origin): [{ at, ratio }].
function ticks(start, span, origin, maxLabels) {
    var out = []
    if (!(span > 0) || !(maxLabels > 0))
        return out
    var step = tickStep(span, maxLabels)
    var k = Math.ceil((start - origin) / step - 1e-9)
    for (var t = origin + k * step; t <= start + span + 1e-9; t += step)
        out.push({ at: t, ratio: (t - start) / span })
    return out
}

// Axis top for values up to `max`: 10 % headroom, never 0.
function axisTop(max, fallback) {
    return max > 0 ? max * 1.1 : fallback
}

// A label's text: whole steps from the first row as hh:mm:ss (rounded, as
// the sum of a start and steps in floating point may fall just short).
function tickLabel(at, origin) {
    return Format.formatSeconds(Math.round(at - origin))
}
