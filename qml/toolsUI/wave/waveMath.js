.pragma library

// Arithmetic of the power wave page: view window, trimming, axis ranges,
// zoom, preview band, time labels and hover geometry. Plain functions of
// numbers so they can be checked without building the page.

function clamp(value, low, high) {
    return Math.max(low, Math.min(high, value))
}

function _pad2(n) {
    return n < 10 ? "0" + n : "" + n
}

function _clockText(value) {
    var total = Math.floor(Math.max(0, value))
    var h = Math.floor(total / 3600)
    var m = Math.floor((total % 3600) / 60)
    var s = total % 60
    return _pad2(h) + ":" + _pad2(m) + ":" + _pad2(s)
}

function _notNumber(value) {
    return value === null || value === undefined || isNaN(Number(value)) || String(value).trim() === ""
}

// "--:--:--" for anything that is not a number.
function formatSeconds(value) {
    return _notNumber(value) ? "--:--:--" : _clockText(Number(value))
}

function formatHoverSeconds(value) {
    return formatSeconds(value)
}

function formatPreviewSeconds(value) {
    return _notNumber(value) ? "00:00:00" : _clockText(Number(value))
}

// A live value with its unit, or "-- unit" when the value is not a number.
function formatValue(value, decimals, unit) {
    var v = Number(value)
    if (value === null || value === undefined || isNaN(v))
        return "-- " + unit
    return v.toFixed(decimals) + " " + unit
}

// --- view window -------------------------------------------------------------

function maxViewStart(length, viewCount) {
    return Math.max(0, length - viewCount)
}

function clampViewStart(start, length, viewCount) {
    return clamp(start, 0, maxViewStart(length, viewCount))
}

function visibleSampleCount(length, start, viewCount) {
    return Math.max(0, Math.min(viewCount, length - start))
}

// How many samples to drop from the front: none until the history is longer
// than maxHistory, then max(defaultView, 10 % of maxHistory).
function trimAmount(length, maxHistory, defaultView) {
    if (length <= maxHistory)
        return 0
    return Math.max(defaultView, Math.floor(0.1 * maxHistory))
}

// --- standard curve ----------------------------------------------------------

function standardCurve(count) {
    var out = []
    for (var i = 0; i < count; ++i) {
        var t = count > 1 ? i / (count - 1) : 0
        out.push(4.6 + 0.35 * Math.sin(2 * Math.PI * t) + 0.08 * Math.sin(5 * Math.PI * t))
    }
    return out
}

// --- axes --------------------------------------------------------------------

// The automatic voltage range: the tracking starts from the fixed range, so
// it is never narrower than it.
function autoVoltageRange(lowest, highest, fixedMin, fixedMax) {
    var low = Math.min(fixedMin, isNaN(lowest) ? fixedMin : lowest)
    var high = Math.max(fixedMax, isNaN(highest) ? fixedMax : highest)
    return { min: Math.max(0, Math.floor(low - 0.5)), max: Math.max(Math.ceil(high + 0.5), 1) }
}

// The first option at least as large as value; the last when none is.
function currentRangeIndexFor(value, options) {
    var v = Number(value)
    if (isNaN(v) || v < 0)
        v = 0
    for (var i = 0; i < options.length; ++i) {
        if (options[i] >= v)
            return i
    }
    return options.length - 1
}

function clampRangeIndex(index, count) {
    var i = Math.floor(Number(index))
    if (isNaN(i))
        i = 0
    return clamp(i, 0, count - 1)
}

function previewStep(length, maxPoints) {
    return Math.max(1, Math.ceil(length / maxPoints))
}

// --- zoom, drag, preview, stepping ---------------------------------------------

// Wheel up (+1) narrows the view by 18 %, wheel down (-1) widens it by 22 %.
function zoomedCount(count, deltaSteps, minCount, maxCount) {
    var factor = deltaSteps > 0 ? 0.82 : 1.22
    return clamp(Math.round(count * factor), minCount, maxCount)
}

function zoomViewStart(start, visible, newCount, length) {
    var centre = start + Math.floor(visible / 2)
    return clampViewStart(centre - Math.floor(newCount / 2), length, newCount)
}

// Dragging to the right shows older samples.
function dragViewStart(startIndex, startX, x, plotWidth, viewCount, length) {
    var shift = Math.round((x - startX) / plotWidth * viewCount)
    return clampViewStart(startIndex - shift, length, viewCount)
}

function previewCenterStart(x, plotX, plotWidth, length, viewCount) {
    var ratio = clamp((x - plotX) / plotWidth, 0, 1)
    var centre = Math.round(ratio * Math.max(length - 1, 0))
    return clampViewStart(centre - Math.floor(viewCount / 2), length, viewCount)
}

function stepSize(viewCount) {
    return Math.max(1, Math.floor(viewCount / 3))
}

function steppedViewStart(start, delta, viewCount, length) {
    return clampViewStart(start + delta * stepSize(viewCount), length, viewCount)
}

// --- preview band --------------------------------------------------------------

function previewSelectionWidth(plotWidth, length, viewCount) {
    if (plotWidth <= 0 || length <= 0)
        return 0
    var shown = Math.min(viewCount, length)
    return Math.min(plotWidth, Math.max(Math.min(14, plotWidth), plotWidth * shown / length))
}

function previewSelectionX(plotX, plotWidth, bandWidth, length, viewCount, start) {
    if (plotWidth <= 0 || length <= 0 || bandWidth >= plotWidth)
        return plotX
    var shown = Math.min(viewCount, length)
    return plotX + (plotWidth - bandWidth) * clamp(start / Math.max(length - shown, 1), 0, 1)
}

// --- time labels -----------------------------------------------------------------

function responsiveTickCount(pixelWidth, maxCount, minCount, unit) {
    return clamp(Math.floor(pixelWidth / Math.max(1, 16 * unit)) + 1, minCount, maxCount)
}

function _ratio(k, n) {
    return n > 1 ? k / (n - 1) : 0
}

// Labels under the main chart: they follow the view width, not the data.
function mainTimeTicks(length, start, viewCount, count, interval) {
    if (length <= 0)
        return []
    var s = start * interval
    var span = Math.max((viewCount - 1) * interval, interval)
    var out = []
    for (var k = 0; k < count; ++k) {
        var r = _ratio(k, count)
        out.push({ ratio: r, label: formatPreviewSeconds(s + span * r) })
    }
    return out
}

function previewTimeTicks(length, count, interval) {
    var span = Math.max(0, (length - 1) * interval)
    if (span <= 0)
        return []
    var out = []
    for (var k = 0; k < count; ++k) {
        var r = _ratio(k, count)
        out.push({ ratio: r, label: formatPreviewSeconds(span * r) })
    }
    return out
}

function sameTicks(a, b) {
    if (!a || !b || a.length !== b.length)
        return false
    for (var k = 0; k < a.length; ++k) {
        if (a[k].ratio !== b[k].ratio || a[k].label !== b[k].label)
            return false
    }
    return true
}

// Left edge of a label centred at ratio along the plot, kept inside it.
function labelX(plotX, plotWidth, ratio, labelWidth) {
    var x = plotX + plotWidth * ratio - labelWidth / 2
    return clamp(x, plotX, Math.max(plotX, plotX + plotWidth - labelWidth))
}

// --- hover -------------------------------------------------------------------

function hoverChartX(plotX, plotWidth, local, viewCount) {
    return plotX + plotWidth * local / Math.max(viewCount - 1, 1)
}

// The device's elapsed time minus the age of the sample.
function hoverTimeSec(mainTimeSec, length, index, interval) {
    return Math.max(0, Number(mainTimeSec) - ((length - 1) - index) * interval)
}

// Tip offset 14 px from its anchor, but at least margin px inside the chart.
function tipPosition(anchorX, anchorY, tipWidth, tipHeight, chartWidth, chartHeight, margin) {
    var x = Math.min(anchorX + 14, chartWidth - tipWidth - margin)
    var y = Math.min(anchorY + 14, chartHeight - tipHeight - margin)
    return { x: Math.max(margin, x), y: Math.max(margin, y) }
}
