.pragma library

// What a user at a small window meets: a text or control that is cut off.
// Walks the visible items under root and reports, as texts for the failure
// message, every text or control that
//  - reaches past an ancestor that clips it (a scrolling view counts with
//    its whole content, which the user can scroll to), or
//  - has a text that does not fit its own box (elided, or wider or taller
//    than the item).
// A control is an item with a "pressed" or "checked" property (buttons,
// switches, combo boxes, fields).

function _isText(item) {
    return item.text !== undefined && item.contentWidth !== undefined && item.font !== undefined
            && item.horizontalAlignment !== undefined
}

function _isControl(item) {
    return item.pressed !== undefined || item.checked !== undefined
}

function _name(item) {
    var n = item.objectName ? item.objectName : String(item).split("(")[0]
    if (item.text !== undefined && typeof item.text === "string" && item.text !== "")
        n += " \"" + item.text + "\""
    return n
}

function _visibleUpTo(item, root) {
    for (var p = item; p && p !== root; p = p.parent) {
        if (!p.visible || p.opacity === 0)
            return false
    }
    return true
}

function _isFlickable(item) {
    return item.contentItem !== undefined && item.contentHeight !== undefined && item.contentItem !== null
            && item.flicking !== undefined
}

// The clipping ancestors up to root; past a scrolling view the user scrolls
// the item into sight, so what clips the view itself does not count.
function _clippers(item, root) {
    var list = []
    for (var p = item.parent; p; p = p.parent) {
        if (p.clip)
            list.push(p)
        if (p === root || _isFlickable(p))
            break
    }
    return list
}

// Whether the item's box lies inside the clipping ancestor; a Flickable's
// content can be scrolled to, so there its content item's size counts.
// A text's padding is empty; its box is what lies inside the padding.
function _box(item) {
    if (!_isText(item) || item.leftPadding === undefined)
        return { x: 0, y: 0, width: item.width, height: item.height }
    return { x: item.leftPadding, y: item.topPadding, width: item.width - item.leftPadding - item.rightPadding,
             height: item.height - item.topPadding - item.bottomPadding }
}

function _insideClipper(item, clipper, tolerance) {
    var area = clipper
    var w = clipper.width
    var h = clipper.height
    if (_isFlickable(clipper)) {
        area = clipper.contentItem
        w = Math.max(clipper.width, clipper.contentWidth)
        h = Math.max(clipper.height, clipper.contentHeight)
    }
    var b = _box(item)
    var p = item.mapToItem(area, b.x, b.y)
    return p.x >= -tolerance && p.y >= -tolerance && p.x + b.width <= w + tolerance && p.y + b.height <= h + tolerance
}

function _walk(item, root, out, tolerance) {
    if (!item.visible || item.opacity === 0)
        return
    var kids = item.children
    var isText = _isText(item)
    if ((isText && item.text !== "") || _isControl(item)) {
        if (item.width > 0 && item.height > 0) {
            var clips = _clippers(item, root)
            for (var i = 0; i < clips.length; ++i) {
                if (!_insideClipper(item, clips[i], tolerance)) {
                    var p = item.mapToItem(clips[i], 0, 0)
                    out.push(_name(item) + " at " + Math.round(p.x) + "," + Math.round(p.y) + " " + Math.round(item.width)
                             + "x" + Math.round(item.height) + " is cut by " + _name(clips[i]) + " "
                             + Math.round(clips[i].width) + "x" + Math.round(clips[i].height))
                    break
                }
            }
        }
        if (isText && item.text !== "") {
            if (item.truncated)
                out.push(_name(item) + " is elided")
            else if (item.wrapMode === 0 && item.contentWidth > _box(item).width + tolerance)
                out.push(_name(item) + " is " + Math.round(item.contentWidth) + " px wide in " + Math.round(_box(item).width))
        }
    }
    for (var k = 0; k < kids.length; ++k)
        _walk(kids[k], root, out, tolerance)
}

// The problems found under root (an empty list when all is well).
function cutItems(root, tolerance) {
    var out = []
    _walk(root, root, out, tolerance === undefined ? 1 : tolerance)
    return out
}
