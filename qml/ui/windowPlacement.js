.pragma library

// Where a restored window goes. A frameless window can only be moved or
// closed through its own title bar, so that bar, buttons included, must lie
// on a screen. The stored position is kept whenever it does; otherwise the
// window moves the least distance that brings the bar onto one of the
// available screens.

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

// bar: the title bar rectangle; screens: their available areas. Returns the
// shift {dx, dy} to apply to the window; {0, 0} when the bar is reachable or
// there is no screen to go by.
function reachableShift(bar, screens) {
    if (!screens || screens.length === 0)
        return { dx: 0, dy: 0 }
    for (var i = 0; i < screens.length; ++i) {
        if (contains(screens[i], bar))
            return { dx: 0, dy: 0 }
    }
    var best = null
    for (var j = 0; j < screens.length; ++j) {
        var s = screens[j]
        var dx = _shiftInto(bar.x, bar.width, s.x, s.width, true)
        var dy = _shiftInto(bar.y, bar.height, s.y, s.height, false)
        var d = dx * dx + dy * dy
        if (best === null || d < best.d)
            best = { dx: dx, dy: dy, d: d }
    }
    return { dx: best.dx, dy: best.dy }
}
