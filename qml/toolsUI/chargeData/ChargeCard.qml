import QtQuick 2.15
import "../common"
import "chargeData.js" as Charge

// What every card of the charge data page is given: its texts and accent,
// and the page's length unit, layout, text scale and fill opacity. The card
// frame itself (fill and border) is the same for all of them.
Rectangle {
    id: card

    property string titleText: ""
    property string valueText: "--"
    property color accentColor: Theme.accentBlue
    property real unit: 8
    property bool compact: false
    property real contentScale: 1
    property real pageOpacity: 1

    function pick(normal, compactValue) { return compact ? compactValue : normal }
    function point(normalSize, compactSize) { return Charge.adaptivePoint(normalSize, compactSize, compact, contentScale) }

    color: Theme.bgColor(Theme.cardFill, 0.9, pageOpacity)
    border.width: 1
    border.color: Theme.bgColor(Theme.cardBorder, 0.95, pageOpacity)
    clip: true
}
