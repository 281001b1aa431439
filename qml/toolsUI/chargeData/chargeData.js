.pragma library
.import "../common/format.js" as Format

// Rules of the charge data page, kept apart from its layout.

// Above 5.5 V the source has left plain USB levels: a fast-charge protocol
// raised the voltage. Exactly 5.5 V still counts as slow.
var fastChargeVoltage = 5.5
var compactWidthUnits = 92
var compactHeightUnits = 64
var designWidth = 1180
var designHeight = 680
var minimumScale = 0.73
var minimumPoint = 10

function isFastCharge(voltage) {
    var v = Format.toNumber(voltage)
    return !isNaN(v) && v > fastChargeVoltage
}

function isCompact(width, height, unit) {
    return width < compactWidthUnits * unit || height < compactHeightUnits * unit
}

function contentScale(width, height) {
    var s = Math.min(width / designWidth, height / designHeight)
    return isNaN(s) ? minimumScale : Format.clamp(s, minimumScale, 1)
}

function scaledPoint(size, scale) {
    return Math.max(minimumPoint, size * scale)
}

function adaptivePoint(normalSize, compactSize, compact, scale) {
    return scaledPoint(compact ? compactSize : normalSize, scale)
}
