.pragma library

// Geometry rules of the user settings page, apart from its layout. Scaling
// and fills: see settingsScale.js and Theme.
.import "../common/format.js" as Format

// Below 82 units the hero panel goes and the forms use one column.
function compactLayout(cardWidth, unit) {
    return cardWidth < 82 * unit
}

function cardWidth(flickWidth) {
    return Math.min(flickWidth, 1120)
}

function cardHeight(compact, flickHeight, unit) {
    return Math.max(compact ? 58 * unit : 50 * unit, Math.min(flickHeight, 620))
}

// The flickable scrolls only when the card (with its margins) is taller
// than the view.
function contentHeight(flickHeight, cardHeightValue, margin) {
    return Math.max(flickHeight, cardHeightValue + 2 * margin)
}

// Centred in the content, but never closer than the margin to the top.
function cardY(contentHeightValue, cardHeightValue, margin) {
    return Math.max(margin, (contentHeightValue - cardHeightValue) / 2)
}

// The window's opacity when the page sits in a window that defines it.
function pageOpacity(win) {
    if (win && win.windowBackgroundOpacity !== undefined)
        return Format.clamp01(win.windowBackgroundOpacity)
    return 1
}
