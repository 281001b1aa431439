import QtQuick 2.15
import "../../customize" as Customize
import "../common"
import "../settingsScale.js" as Scale

// A text that acts as a link: the page's link colour and a pointing hand.
Text {
    id: link

    property real textScale: 1
    signal activated()

    font.family: Customize.GenFontManager.mainFontFamily
    font.pointSize: Scale.scaledPoint(12, textScale)
    color: Theme.userSettings.link

    MouseArea {
        objectName: "linkArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: link.activated()
    }
}
