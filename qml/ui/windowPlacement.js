.pragma library

// Where a restored window goes. A frameless window can only be moved or
// closed through its own title bar, and a window reaching past the screen
// hides its pages' lower controls, so a restored window is brought whole
// into the available area of one screen.

// The title bar of a window at (x, y) of the given width: it spans the frame,
// which is inset by margin on every side.
function titleBarRect(x, y, width, margin, barHeight) {
    return { x: x + margin, y: y + margin, width: width - 2 * margin, height: barHeight }
}

function contains(area, r) {
    return r.x >= area.x && r.y >= area.y
            && r.x + r.width <= area.x + area.width
            && r.y + r.height <= area.y + area.height
}

// The shift along one axis that brings [start, start + length) inside
// [low, low + size). A bar longer than the screen keeps its end, where the
// buttons are, inside (horizontally) or its top inside (vertically).
function _shiftInto(start, length, low, size, keepEnd) {
    if (length > size)
        return keepEnd ? (low + size) - (start + length) : low - start
    if (start < low)
        return low - start
    if (start + length > low + size)
        return (low + size) - (start + length)
    return 0
}

function _overlap(a, b) {
    var w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)
    var h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y)
    return (w > 0 && h > 0) ? w * h : 0
}

// One axis of fitInto: moved in first, shrunk only when it is still longer
// than the screen, never below the minimum; a minimum longer than the
// screen keeps the end (the buttons) or the top (the title bar) inside.
function _fitAxis(start, length, low, size, minLength, keepEnd) {
    if (length > size)
        length = Math.max(minLength, size)
    if (length > size)
        return { start: keepEnd ? low + size - length : low, length: length }
    return { start: Math.max(low, Math.min(start, low + size - length)), length: length }
}

// The window g {x, y, width, height} moved, and shrunk if it must be, into
// the available area of one screen: the one it overlaps most, or, when it
// overlaps none, the one its title bar (margin, barHeight) is nearest to.
// No screens known: unchanged.
function fitInto(g, screens, minWidth, minHeight, margin, barHeight) {
    if (!screens || screens.length === 0)
        return { x: g.x, y: g.y, width: g.width, height: g.height }
    var best = -1
    var bestArea = 0
    for (var i = 0; i < screens.length; ++i) {
        var a = _overlap(g, screens[i])
        if (a > bestArea) {
            bestArea = a
            best = i
        }
    }
    if (best < 0) {
        var bar = titleBarRect(g.x, g.y, g.width, margin, barHeight)
        var bestD = -1
        for (var j = 0; j < screens.length; ++j) {
            var s = screens[j]
            var dx = _shiftInto(bar.x, bar.width, s.x, s.width, true)
            var dy = _shiftInto(bar.y, bar.height, s.y, s.height, false)
            if (bestD < 0 || dx * dx + dy * dy < bestD) {
                bestD = dx * dx + dy * dy
                best = j
            }
        }
    }
    var area = screens[best]
    var h = _fitAxis(g.x, g.width, area.x, area.width, minWidth, true)
    var v = _fitAxis(g.y, g.height, area.y, area.height, minHeight, false)
    return { x: h.start, y: v.start, width: h.length, height: v.length }
}
