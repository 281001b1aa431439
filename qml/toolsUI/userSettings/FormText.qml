import QtQuick 2.15
import "../../customize" as Customize
import "../common"
import "../settingsScale.js" as Scale

// A text of the account forms at its design size, shrunk with the page.
Text {
    property real designSize: 11
    property real textScale: 1

    font.family: Customize.GenFontManager.mainFontFamily
    font.pointSize: Scale.scaledPoint(designSize, textScale)
    color: Theme.userSettings.dimText
    wrapMode: Text.WordWrap
}
