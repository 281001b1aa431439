import QtQuick 2.15
import "../common"

// A card of the right column: title, one explaining line, then its content.
// The card grows with its content, but never below minHeight.
Rectangle {
    id: section

    property var page: null
    property string title: ""
    property string subtitle: ""
    property real minHeight: 0
    property real padding: page ? 1.6 * page.unit : 12
    default property alias content: body.data
    readonly property alias body: body
    property Item headerExtra: null

    height: Math.max(minHeight, header.height + body.childrenRect.height + 3 * padding)
    radius: 14
    color: page ? page.bgColor(page.cardColor, 0.9) : Theme.systemSettings.cardFill
    border.width: 1
    border.color: page ? page.cardBorderColor : Theme.systemSettings.cardBorder

    Column {
        id: header
        x: section.padding
        y: section.padding
        width: section.width - 2 * section.padding
        spacing: 2
        PageText {
            objectName: "sectionTitle"
            page: section.page
            width: parent.width
            text: section.title
            designSize: 14
            color: section.page ? section.page.titleColor : "white"
            visible: text !== ""
        }
        PageText {
            objectName: "sectionSubtitle"
            page: section.page
            width: parent.width
            text: section.subtitle
            designSize: 11
            color: section.page ? section.page.dimTextColor : Theme.systemSettings.dimText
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
