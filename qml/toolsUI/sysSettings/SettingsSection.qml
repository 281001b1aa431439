import QtQuick 2.15
import "../common"

// A card of the right column: title, one explaining line, then its content.
// The card grows with its content, but never below minHeight.
Rectangle {
    id: section

    // The page's length unit, text scale and background opacity.
    property real unit: 8
    property real textScale: 1
    property real pageOpacity: 1
    property string title: ""
    property string subtitle: ""
    property real minHeight: 0
    property real padding: 1.6 * unit
    default property alias content: body.data
    readonly property alias body: body
    property Item headerExtra: null

    height: Math.max(minHeight, header.height + body.childrenRect.height + 3 * padding)
    radius: 14
    color: Theme.bgColor(Theme.systemSettings.cardFill, 0.9, pageOpacity)
    border.width: 1
    border.color: Theme.systemSettings.cardBorder

    Column {
        id: header
        x: section.padding
        y: section.padding
        width: section.width - 2 * section.padding
        spacing: 2
        PageText {
            objectName: "sectionTitle"
            textScale: section.textScale
            width: parent.width
            text: section.title
            designSize: 14
            color: Theme.systemSettings.titleText
            visible: text !== ""
        }
        PageText {
            objectName: "sectionSubtitle"
            textScale: section.textScale
            width: parent.width
            text: section.subtitle
            designSize: 11
            color: Theme.systemSettings.dimText
            wrapMode: Text.WordWrap
            visible: text !== ""
        }
    }

    Item {
        id: body
        x: section.padding
        anchors.top: header.bottom
        anchors.topMargin: section.padding
        width: section.width - 2 * section.padding
        height: childrenRect.height
    }
}
