.pragma library

// Scaling and fill rules the two settings pages share: both were drawn for
// a 1180 x 680 page and shrink with it, but not below 82 % where the small
// texts stop being readable. The fills' opacity rule is Theme.bgColor.

function contentScale(width, height) {
    return Math.max(0.82, Math.min(1, width / 1180, height / 680))
}

function scaledPoint(size, scale) {
    return Math.max(10, size * scale)
}
