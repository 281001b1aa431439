import QtQuick 2.15
import "../../customize" as Customize

// A text that acts as a link: the page's link colour and a pointing hand.
Text {
    id: link

    property var page: null
    signal activated()

    font.family: Customize.GenFontManager.mainFontFamily
    font.pointSize: page ? page.scaledPoint(12) : 12
    color: page ? page.linkColor : "#9ed0ff"

    MouseArea {
        objectName: "linkArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: link.activated()
    }
}
