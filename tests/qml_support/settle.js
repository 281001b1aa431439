.pragma library

// Rows, columns and layouts place their children when they are polished,
// and a layout that resizes a nested one schedules that one for the next
// frame: a frame after a page or a control appears, its controls may still
// sit at their first positions, on top of each other. A click aimed then
// lands on whichever control is on top. settle() waits, through the test
// case's own polish calls, until nothing in root's tree nor above it waits
// to be laid out. Returns false when something never settles.

function _pendingIn(testCase, item) {
    if (testCase.isPolishScheduled(item))
        return item
    var kids = item.children
    for (var i = 0; i < kids.length; ++i) {
        if (kids[i].visible) {
            var found = _pendingIn(testCase, kids[i])
            if (found)
                return found
        }
    }
    return null
}

function _pending(testCase, root) {
    for (var p = root.parent; p; p = p.parent) {
        if (testCase.isPolishScheduled(p))
            return p
    }
    return _pendingIn(testCase, root)
}

function settle(testCase, root) {
    for (var pass = 0; pass < 20; ++pass) {
        var pending = _pending(testCase, root)
        if (!pending)
            return true
        testCase.waitForItemPolished(pending, 10000)
    }
    return _pending(testCase, root) === null
}
