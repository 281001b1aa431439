.pragma library
.import "gauge.js" as Gauge

// The dial's drawing, one function per layer in the order they are laid on
// top of each other (back to front):
//   bezel, face, scale arc and track   -> drawBase     (static)
//   glow arc and glow tip              -> drawGlow     (follows the glow)
//   ticks and scale labels             -> drawScale    (static per full scale)
//   read-out and needle                -> drawPointer  (follows the needle)
//   hub                                -> drawHub      (static)
// The gauge keeps the static layers on canvases of their own and the moving
// ones on small canvases (glow, read-out) or scene items (needle), so that
// per frame only little is painted; drawAll paints every layer on one
// canvas, the form the cached one is measured against.
//
// `css(r, g, b, a)` gives a canvas colour whose alpha carries the page
// opacity; `style` holds the font family and the length unit.

function roundRect(ctx, x, y, w, h, r) {
    ctx.beginPath()
    ctx.moveTo(x + r, y)
    ctx.lineTo(x + w - r, y)
    ctx.quadraticCurveTo(x + w, y, x + w, y + r)
    ctx.lineTo(x + w, y + h - r)
    ctx.quadraticCurveTo(x + w, y + h, x + w - r, y + h)
    ctx.lineTo(x + r, y + h)
    ctx.quadraticCurveTo(x, y + h, x, y + h - r)
    ctx.lineTo(x, y + r)
    ctx.quadraticCurveTo(x, y, x + r, y)
    ctx.closePath()
}

function line(ctx, x0, y0, x1, y1, colour, width) {
    ctx.beginPath()
    ctx.moveTo(x0, y0)
    ctx.lineTo(x1, y1)
    ctx.strokeStyle = colour
    ctx.lineWidth = width
    ctx.stroke()
}

function arc(ctx, g, radius, a0, a1, colour, width) {
    ctx.beginPath()
    ctx.arc(g.cx, g.cy, radius, a0, a1, false)
    ctx.strokeStyle = colour
    ctx.lineWidth = width
    ctx.stroke()
}

// An arc of the glow, stroked as pieces between fixed angles: a curve is
// flattened piece by piece, so the glow's pixels behind the piece its end is
// in come out the same wherever the end is, and its cells there need no
// repaint when the end moves (see Gauge.cellTouched). Pieces wholly outside
// the angles `lo`…`hi` are left out: a canvas that shows only part of the
// ring would stroke and clip them for nothing. The pieces kept are the same
// curves, so the pixels between those angles do not change.
function glowArc(ctx, g, radius, a0, a1, colour, width, lo, hi) {
    ctx.beginPath()
    var from = a0
    while (from < a1) {
        var to = Math.min(a1, Gauge.glowPieceStart(from) + Gauge.glowPiece)
        if (to >= lo && from <= hi)
            ctx.arc(g.cx, g.cy, radius, from, to, false)
        from = to
    }
    ctx.strokeStyle = colour
    ctx.lineWidth = width
    ctx.stroke()
}

function drawBezel(ctx, g, css) {
    var l = g.left, t = g.top, fw = g.fw, fh = g.fh
    roundRect(ctx, l - 4, t - 4, fw + 8, fh + 8, 15)
    ctx.fillStyle = css(0, 0, 0, 0.2)
    ctx.fill()
    roundRect(ctx, l - 2, t - 2, fw + 4, fh + 4, 14)
    ctx.fillStyle = css(64, 72, 78, 0.55)
    ctx.fill()
    roundRect(ctx, l - 1, t - 1, fw + 2, fh + 2, 13)
    ctx.strokeStyle = css(210, 218, 224, 0.42)
    ctx.lineWidth = 1.2
    ctx.stroke()
    roundRect(ctx, l + 1, t + 1, fw - 2, fh - 2, 11)
    ctx.strokeStyle = css(0, 0, 0, 0.5)
    ctx.lineWidth = 1
    ctx.stroke()
    line(ctx, l + 12, t + fh + 1, l + fw - 12, t + fh + 1, css(0, 0, 0, 0.22), 1.2)
}

function drawFace(ctx, g, css) {
    var l = g.left, t = g.top, fw = g.fw, fh = g.fh, r = g.r
    roundRect(ctx, l, t, fw, fh, 10)
    var body = ctx.createLinearGradient(0, t, 0, t + fh)
    body.addColorStop(0, css(51, 58, 64, 1))
    body.addColorStop(0.46, css(34, 40, 46, 1))
    body.addColorStop(1, css(21, 26, 31, 1))
    ctx.fillStyle = body
    ctx.fill()
    var warm = ctx.createRadialGradient(g.cx, g.cy - 0.25 * r, 0.08 * r, g.cx, g.cy - 0.25 * r, 0.82 * r)
    warm.addColorStop(0, css(255, 60, 70, 0.17))
    warm.addColorStop(0.42, css(255, 60, 70, 0.07))
    warm.addColorStop(1, "rgba(255, 60, 70, 0.00)")
    ctx.fillStyle = warm
    ctx.fill()
    roundRect(ctx, l + 1, t + 1, fw - 2, fh - 2, 9)
    ctx.strokeStyle = css(82, 91, 98, 1)
    ctx.lineWidth = 1.1
    ctx.stroke()
    line(ctx, l + 10, t + 8, l + fw - 10, t + 8, css(255, 255, 255, 0.12), 1)
}

function drawScaleArc(ctx, g) {
    arc(ctx, g, g.r, Gauge.startAngle, Gauge.endAngle, "rgba(168, 178, 186, 0.40)", 1.7)
    ctx.lineCap = "round"
    arc(ctx, g, g.r - 12, Gauge.startAngle, Gauge.endAngle, "rgba(76, 93, 102, 0.42)", 9)
}

function drawBase(ctx, g, css) {
    drawBezel(ctx, g, css)
    drawFace(ctx, g, css)
    drawScaleArc(ctx, g)
}

// Glow arc and tip; leaves the line cap at "butt" for what follows.
// `cell` (optional, from Gauge.glowCells): the canvas shows only that cell,
// and the arcs are stroked only where their ink can reach it.
function drawGlow(ctx, g, glowRatio, cell) {
    var a0 = Gauge.startAngle
    var visible = Gauge.glowVisible(glowRatio)
    ctx.lineCap = "round"
    if (visible) {
        var a1 = Gauge.angleFor(glowRatio)
        var rr = g.r - 12
        // A piece's stroke and round caps reach a little past its angles;
        // three times the glow's reach plus a piece on each side keeps every
        // piece whose ink can land in the cell (at once the reach and one
        // piece, the cells' pixels moved by a few levels under the software
        // scene graph).
        var margin = cell ? 3 * (Gauge.glowReachAngle(g) + Gauge.glowPiece) : Infinity
        var lo = cell ? cell.a0 - margin : -Infinity
        var hi = cell ? cell.a1 + margin : Infinity
        glowArc(ctx, g, rr, a0, a1, "rgba(45, 190, 230, 0.13)", 30, lo, hi)
        glowArc(ctx, g, rr, a0, a1, "rgba(51, 176, 232, 0.24)", 21, lo, hi)
        var band = ctx.createLinearGradient(g.left + 0.12 * g.fw, 0, g.left + 0.88 * g.fw, 0)
        band.addColorStop(0, "rgba(61, 221, 235, 0.82)")
        band.addColorStop(0.56, "rgba(50, 162, 230, 0.86)")
        band.addColorStop(1, "rgba(112, 139, 244, 0.80)")
        glowArc(ctx, g, rr, a0, a1, band, 12, lo, hi)
        glowArc(ctx, g, rr, a0, a1, "rgba(220, 255, 255, 0.44)", 2.4, lo, hi)
    }
    var tip = Gauge.pointAt(g, Gauge.angleFor(Math.max(glowRatio, 0)), g.r - 12)
    var tipRadius = visible ? 8.5 : 7.2
    var halo = ctx.createRadialGradient(tip.x, tip.y, 1, tip.x, tip.y, tipRadius)
    halo.addColorStop(0, "rgba(238, 255, 255, 0.86)")
    halo.addColorStop(0.42, "rgba(63, 196, 235, 0.50)")
    halo.addColorStop(1, "rgba(63, 196, 235, 0.00)")
    ctx.beginPath()
    ctx.arc(tip.x, tip.y, tipRadius, 0, 2 * Math.PI, false)
    ctx.fillStyle = halo
    ctx.fill()
    ctx.lineCap = "butt"
}

// Whether ink at `angle` reaching `reach` pixels to either side at radius
// `radius` can land in `cell` (any cell when there is none). A canvas that
// shows one cell of a ring skips what cannot: each tick and label is drawn
// on its own, so leaving out the others changes none of the cell's pixels.
function reachesCell(cell, angle, reach, radius) {
    if (!cell)
        return true
    var margin = reach / Math.max(1, radius)
    return angle >= cell.a0 - margin && angle <= cell.a1 + margin
}

function drawTicks(ctx, g, cell) {
    for (var i = 0; i <= 100; ++i) {
        var major = i % 10 === 0
        var middle = !major && i % 5 === 0
        var red = major && i % 20 === 10
        var angle = Gauge.angleFor(i / 100)
        // At most 1.1 px to each side and a round cap; twice that and more.
        if (!reachesCell(cell, angle, 8, g.r - 20))
            continue
        var outer = g.r + (major ? 4 : (middle ? 3 : 0))
        var inner = g.r - (major ? 20 : (middle ? 17 : 11))
        var p0 = Gauge.pointAt(g, angle, outer)
        var p1 = Gauge.pointAt(g, angle, inner)
        ctx.lineCap = red ? "round" : "butt"
        line(ctx, p0.x, p0.y, p1.x, p1.y,
             red ? "#FF3242" : (major ? "#E5EEF3" : "rgba(210, 222, 228, 0.72)"),
             red ? 2.2 : (major ? 2 : (middle ? 1.2 : 0.85)))
    }
    ctx.lineCap = "butt"
}

function fontString(weight, pixels, family) {
    return (weight ? weight + " " : "") + pixels + "px \"" + family + "\""
}

function drawLabels(ctx, g, rangeMax, style, cell) {
    ctx.font = fontString("", 18, style.fontFamily)
    ctx.textAlign = "center"
    ctx.textBaseline = "middle"
    ctx.fillStyle = "#EEF5F7"
    for (var k = 0; k <= 10; ++k) {
        var angle = Gauge.angleFor(k / 10)
        // A label is at most four 18 px characters wide, centred on its
        // angle: well inside 60 px to either side.
        if (!reachesCell(cell, angle, 60, g.r + 27 - 18))
            continue
        var p = Gauge.pointAt(g, angle, g.r + 27)
        ctx.save()
        ctx.translate(p.x, p.y)
        ctx.rotate(angle + Math.PI / 2)
        ctx.fillText(Gauge.scaleLabel(rangeMax, k / 10), 0, 0)
        ctx.restore()
    }
}

// `cell` (optional, from Gauge.scaleCells): the canvas shows only that cell.
function drawScale(ctx, g, rangeMax, style, cell) {
    drawTicks(ctx, g, cell)
    drawLabels(ctx, g, rangeMax, style, cell)
}

function drawReadout(ctx, g, valueText, unitText, style) {
    var box = Gauge.readoutBox(g, style.unit)
    var bh = box.bh
    var by = box.by
    ctx.textAlign = "center"
    ctx.textBaseline = "middle"
    ctx.font = fontString("bold", 44, style.fontFamily)
    ctx.fillStyle = "#F7FCFD"
    ctx.fillText(valueText, g.cx, by + 0.46 * bh)
    ctx.font = fontString("", 18, style.fontFamily)
    ctx.fillStyle = "#D8E3E8"
    ctx.fillText(unitText, g.cx, by + 0.98 * bh)
}

function drawNeedle(ctx, g, ratio) {
    var angle = Gauge.angleFor(ratio)
    var tail = Gauge.pointAt(g, angle + Math.PI, 24)
    var tip = Gauge.pointAt(g, angle, g.r - 18)
    ctx.lineCap = "round"
    line(ctx, tail.x, tail.y, tip.x, tip.y, "#FF2638", 2.2)
    ctx.lineCap = "butt"
    line(ctx, g.cx, g.cy, tip.x, tip.y, "rgba(255, 38, 56, 0.34)", 4.5)
}

function drawPointer(ctx, g, ratio, valueText, unitText, style) {
    drawReadout(ctx, g, valueText, unitText, style)
    drawNeedle(ctx, g, ratio)
}

function drawHub(ctx, g) {
    var shine = ctx.createRadialGradient(g.cx - 4, g.cy - 4, 2, g.cx, g.cy, 13)
    shine.addColorStop(0, "#F1F3F0")
    shine.addColorStop(0.35, "#707A76")
    shine.addColorStop(1, "#111514")
    ctx.beginPath()
    ctx.arc(g.cx, g.cy, 13, 0, 2 * Math.PI, false)
    ctx.fillStyle = shine
    ctx.fill()
    ctx.beginPath()
    ctx.arc(g.cx, g.cy, 4.5, 0, 2 * Math.PI, false)
    ctx.fillStyle = "#F2F4F1"
    ctx.fill()
    line(ctx, g.cx - 6.5, g.cy + 4.5, g.cx + 6.5, g.cy - 4.5, "rgba(255, 255, 255, 0.42)", 1.2)
    ctx.beginPath()
    ctx.arc(g.cx, g.cy, 13, 0, 2 * Math.PI, false)
    ctx.strokeStyle = "#202326"
    ctx.lineWidth = 1.4
    ctx.stroke()
}

// s: { css, glowRatio, ratio, rangeMax, valueText, unitText, style }
function drawAll(ctx, g, s) {
    drawBase(ctx, g, s.css)
    drawGlow(ctx, g, s.glowRatio)
    drawScale(ctx, g, s.rangeMax, s.style)
    drawPointer(ctx, g, s.ratio, s.valueText, s.unitText, s.style)
    drawHub(ctx, g)
}
