.pragma library
.import "../common/format.js" as Format

// Arithmetic of the pointer gauge: ranges, scale texts, the dial's geometry
// and the glow's fall-back rule. Nothing here touches an item, so it is
// tested without a window.

var defaultRangeIndex = 4
// Below this the current counts as zero for the glow (noise of an idle load).
var glowZeroThreshold = 0.0005
// The glow arc and the larger tip appear only above this ratio.
var glowVisibleRatio = 0.001

var startAngle = 1.09 * Math.PI
var endAngle = 1.91 * Math.PI
var sweep = endAngle - startAngle

function rangeOptions() {
    return [
        { label: "300mA", max: 0.3 },
        { label: "2.4A", max: 2.4 },
        { label: "6.0A", max: 6 },
        { label: "8.0A", max: 8 },
        { label: "Auto", max: -1 }
    ]
}

// A stored index from an older or edited settings file may be anything.
function clampRangeIndex(value, count) {
    var n = Math.round(Number(value))
    if (isNaN(n))
        return defaultRangeIndex
    return Format.clamp(n, 0, count - 1)
}

// The instrument sends single-precision floats: 2.4 A arrives as
// 2.4000000954 and must still count as the 2.4 A step, so a current within
// a microampere above a step belongs to it.
var stepTolerance = 1e-6

function autoRangeForCurrent(value) {
    var v = Math.max(0, value)
    if (v <= 0.3 + stepTolerance)
        return 0.3
    if (v <= 2.4 + stepTolerance)
        return 2.4
    if (v <= 6 + stepTolerance)
        return 6
    return 8
}

// Full scale of the dial for the selected option: its own maximum, or in
// Auto the step that holds the live current.
// Above full scale the needle pins at the end of the arc. The page says so
// without choosing a range by itself: overRange tells whether the current is
// beyond what the shown range can draw, rangeHintIndex which option to
// suggest (the smallest fixed range that holds the current, else Auto, or -1
// when nothing better exists or the current fits).
function overRange(options, index, current) {
    var v = Number(current)
    if (!isFinite(v))
        return false
    return v > rangeMaxFor(options, index, v) + stepTolerance
}

function rangeHintIndex(options, index, current) {
    if (!options || !overRange(options, index, current))
        return -1
    var v = Number(current)
    var auto = -1
    for (var i = 0; i < options.length; ++i) {
        if (options[i].max < 0) {
            auto = i
            continue
        }
        if (i !== index && v <= options[i].max + stepTolerance)
            return i
    }
    return auto === index ? -1 : auto
}

function rangeMaxFor(options, index, current) {
    var option = options ? options[index] : undefined
    if (!option)
        return 8
    if (option.max < 0)
        return autoRangeForCurrent(current)
    return option.max
}

function isMilliampRange(rangeMax) {
    return rangeMax <= 0.3
}

function displayValue(current, rangeMax) {
    var n = Format.toNumber(current)
    if (isNaN(n))
        return "--"
    return isMilliampRange(rangeMax) ? (n * 1000).toFixed(1) : n.toFixed(3)
}

function displayUnit(rangeMax) {
    return isMilliampRange(rangeMax) ? "mA" : "A"
}

// The dial never shows a scale below 300 mA.
function dialMax(rangeMax) {
    var n = Number(rangeMax)
    return isNaN(n) ? 0.3 : Math.max(0.3, n)
}

function isWhole(v) {
    return Math.abs(v - Math.round(v)) < 1e-9
}

function scaleLabel(rangeMax, ratio) {
    var max = dialMax(rangeMax)
    var v = max * ratio
    if (max <= 0.3)
        return (v * 1000).toFixed(0)
    if (isWhole(v))
        return v.toFixed(0)
    return v.toFixed(max >= 6 ? 1 : 2)
}

// Position of a value on the arc, 0 at the start and 1 at the end; values
// past the full scale stay at the end, and so do values below zero at 0.
function ratioFor(value, rangeMax) {
    var n = Number(value)
    if (isNaN(n))
        return 0
    var max = dialMax(rangeMax)
    return Format.clamp(n, 0, max) / max
}

function angleFor(ratio) {
    return startAngle + sweep * ratio
}

// Face, centre and radius of the dial drawn in a W x H canvas.
function geometry(width, height) {
    var fw = Math.min(1.035 * width, 2.88 * height)
    var fh = Math.min(1.035 * height, 0.55 * fw)
    var left = (width - fw) / 2
    var top = 0.026 * height
    return {
        width: width,
        height: height,
        fw: fw,
        fh: fh,
        left: left,
        top: top,
        cx: left + fw / 2,
        cy: top + 0.865 * fh,
        r: Math.min(0.405 * fw, 0.755 * fh)
    }
}

// The part of the dial the glow arc and its tip can reach: the track's arc
// widened by the widest glow stroke (30 px, round caps) and the tip.
function glowBounds(g) {
    var rr = g.r - 12
    var reach = 15 + 2
    return {
        x: Math.floor(g.cx + rr * Math.cos(startAngle) - reach),
        y: Math.floor(g.cy - rr - reach),
        width: Math.ceil(2 * (-rr * Math.cos(startAngle) + reach)),
        height: Math.ceil(rr * (1 + Math.sin(startAngle)) + 2 * reach)
    }
}

// Where the read-out's two lines are drawn: centred on the dial's axis, the
// value 44 px and the unit 18 px high, with room for a wide value.
function readoutBox(g, unit) {
    var bw = Math.min(0.34 * g.fw, 22 * unit)
    var bh = Math.min(0.22 * g.fh, 7 * unit)
    var by = g.cy - 0.44 * g.r - bh / 2
    var width = Math.max(bw, 240)
    return {
        bw: bw,
        bh: bh,
        by: by,
        x: Math.floor(g.cx - width / 2),
        y: Math.floor(by + 0.46 * bh - 30),
        width: Math.ceil(width),
        height: Math.ceil(0.52 * bh + 30 + 16)
    }
}

function pointAt(g, angle, distance) {
    return { x: g.cx + distance * Math.cos(angle), y: g.cy + distance * Math.sin(angle) }
}

function needleTip(g, ratio) {
    return pointAt(g, angleFor(ratio), g.r - 18)
}

// How far, in device pixels, a point `reach` pixels from the dial's centre
// travels when the shown current goes from `from` to `to` on a full scale of
// `rangeMax`: the chord between the two angles. Changes that move nothing by
// a whole pixel are not worth a frame, let alone 260 ms of them.
function travelPixels(from, to, rangeMax, reach, pixelRatio) {
    var turn = Math.abs(ratioFor(to, rangeMax) - ratioFor(from, rangeMax)) * sweep
    var scale = pixelRatio > 0 ? pixelRatio : 1
    return 2 * Math.max(0, reach) * Math.sin(turn / 2) * scale
}

function movesVisibly(from, to, rangeMax, reach, pixelRatio) {
    return travelPixels(from, to, rangeMax, reach, pixelRatio) >= 1
}

// The farthest a moving part reaches from the centre: the needle's tip, and
// the outer edge of the glow's widest stroke (30 px about R - 12).
function needleReach(g) {
    return g.r - 18
}
function glowReach(g) {
    return g.r - 12 + 15
}

// What the glow does with a new current: follow it at once (rising, equal,
// or falling to a value that is still a current), or hold and fall back
// slowly only if it stays at about zero.
function glowFollows(glowCurrent, next) {
    return next >= glowCurrent || next > glowZeroThreshold
}

// Following a current takes this long (out-cubic, a Behavior of the page).
var glowFollowMs = 260
// After a drop to about zero the glow stays where it was for glowHoldMs, so
// a current that only blinks through zero does not flash the arc, then sinks
// over glowFallMs.
var glowHoldMs = 190
var glowFallMs = 980
var glowDropMs = glowHoldMs + glowFallMs

// Share of the way from the held glow to the new value, elapsedMs after the
// drop: nothing during the hold, then out-quart (quick at first, settling
// gently) until the fall is over.
function glowFallProgress(elapsedMs) {
    var t = (Number(elapsedMs) - glowHoldMs) / glowFallMs
    if (!(t > 0))
        return 0
    if (t >= 1)
        return 1
    return 1 - Math.pow(1 - t, 4)
}

// The glow elapsedMs after the current dropped from `held` to `next`.
function glowAfterDrop(held, next, elapsedMs) {
    var p = glowFallProgress(elapsedMs)
    return p >= 1 ? next : held + (next - held) * p
}

function glowVisible(ratio) {
    return ratio > glowVisibleRatio
}

// "rgba(r, g, b, a)" for the canvas, the alpha scaled by the page opacity.
function cssRgba(red, green, blue, opacity, pageOpacity) {
    var a = Format.fillAlpha(opacity, pageOpacity)
    return "rgba(" + red + ", " + green + ", " + blue + ", " + a + ")"
}

// The cells of a grid (side `size`) that the band of radii [inner, outer]
// about the dial's centre crosses above `bottom` (the lowest row the band's
// ink reaches). A thin ring drawn as one dial-sized texture blends every
// pixel of its box on each frame; as cells, only the cells it crosses are
// drawn, and a change near one end repaints only the cells it touches.
// Cells do not overlap, so each pixel is drawn once, as on one canvas. Each
// cell carries the range of angles (as angleFor gives them) its corners
// span, for the glow to tell which cells a change reaches.
function ringCells(g, inner, outer, bottom, size) {
    var cells = []
    var x0 = Math.floor(g.cx - outer)
    var y0 = Math.floor(g.cy - outer)
    var x1 = Math.ceil(g.cx + outer)
    var y1 = Math.ceil(Math.min(bottom, g.cy + outer))
    for (var y = y0; y < y1; y += size) {
        for (var x = x0; x < x1; x += size) {
            var w = Math.min(size, x1 - x)
            var h = Math.min(size, y1 - y)
            var nx = Math.max(x, Math.min(g.cx, x + w)) - g.cx
            var ny = Math.max(y, Math.min(g.cy, y + h)) - g.cy
            var near = Math.sqrt(nx * nx + ny * ny)
            var fx = Math.max(Math.abs(x - g.cx), Math.abs(x + w - g.cx))
            var fy = Math.max(Math.abs(y - g.cy), Math.abs(y + h - g.cy))
            var far = Math.sqrt(fx * fx + fy * fy)
            if (far < inner || near > outer)
                continue
            var lo = Infinity
            var hi = -Infinity
            var corners = [[x, y], [x + w, y], [x, y + h], [x + w, y + h]]
            for (var i = 0; i < 4; ++i) {
                var a = Math.atan2(corners[i][1] - g.cy, corners[i][0] - g.cx)
                // Below the centre on the right counts past the end angle.
                if (a < 0)
                    a += 2 * Math.PI
                else if (a < Math.PI / 2)
                    a += 2 * Math.PI
                lo = Math.min(lo, a)
                hi = Math.max(hi, a)
            }
            // A cell that holds the centre spans every angle.
            if (near === 0) {
                lo = -Infinity
                hi = Infinity
            }
            cells.push({ x: x, y: y, width: w, height: h, a0: lo, a1: hi })
        }
    }
    return cells
}

// Where the scale's ink lies: ticks reach 20 px inside the radius, the
// labels are centred 27 px outside it and reach past it by their size.
function scaleCells(g) {
    return ringCells(g, g.r - 24, g.r + 27 + 26, g.cy - (g.r - 24) * Math.sin(endAngle - Math.PI) + 40, 96)
}

// Where the glow's ink lies: the widest stroke is 30 px on the radius
// r - 12, and the tip's halo (8.5 px) sits on it.
function glowCells(g) {
    var rr = g.r - 12
    return ringCells(g, rr - 17, rr + 17, g.cy - (rr - 17) * Math.sin(endAngle - Math.PI) + 20, 64)
}

// How far (as an angle) the glow's ink reaches beyond its end: the round
// caps and the halo, plus a pixel for the edge.
function glowReachAngle(g) {
    return 18 / Math.max(1, g.r - 12)
}

// The glow's arcs are stroked in pieces of this angle from the start.
var glowPiece = sweep / 32

// Where the glow's piece holding `angle` begins (the start for angles
// before it).
function glowPieceStart(angle) {
    return startAngle + Math.max(0, Math.floor((angle - startAngle) / glowPiece + 1e-9)) * glowPiece
}

// The cells a glow moving from ratio `from` to `to` draws differently: from
// the start of the piece the lower end is in (that piece is flattened anew)
// to the caps and the halo beyond the upper end.
function cellTouched(cell, from, to, reach) {
    var lo = glowPieceStart(angleFor(Math.max(0, Math.min(from, to)))) - reach
    var hi = angleFor(Math.max(0, Math.max(from, to))) + reach
    return cell.a1 >= lo && cell.a0 <= hi
}

// A cell holds some of the glow lit up to `ratio`.
function cellLit(cell, ratio, reach) {
    return cellTouched(cell, 0, ratio, reach) && cell.a1 >= startAngle - reach
}
