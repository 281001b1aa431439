import QtQuick 2.15
import "../common"
import "chargeData.js" as Charge

// What every card of the charge data page is given: its texts and accent,
// and the page's length unit, layout, text scale and fill opacity. The card
// frame (fill and border) and whatever a card adds to it in `chrome` do not
// change with the measurements: they are drawn once into one texture, and
// the card's live content sits above it.
Item {
    id: card

    property string titleText: ""
    property string valueText: "--"
    property color accentColor: Theme.accentBlue
    property real unit: 8
    property bool compact: false
    property real contentScale: 1
    property real pageOpacity: 1

    property real radius: 0
    property color color: Theme.bgColor(Theme.cardFill, 0.9, pageOpacity)
    readonly property alias border: face.border
    // Static decoration laid over the fill, inside the card's texture.
    property alias chrome: face.data
    readonly property alias chromeRenderCount: group.renderCount

    function pick(normal, compactValue) { return compact ? compactValue : normal }
    function point(normalSize, compactSize) { return Charge.adaptivePoint(normalSize, compactSize, compact, contentScale) }

    clip: true

    StaticGroup {
        id: group
        objectName: "cardChrome"
        anchors.fill: parent
        inputs: [card.color, face.border.color, card.radius]
        Rectangle {
            id: face
            anchors.fill: parent
            radius: card.radius
            color: card.color
            border.width: 1
            border.color: Theme.bgColor(Theme.cardBorder, 0.95, card.pageOpacity)
        }
    }
}
