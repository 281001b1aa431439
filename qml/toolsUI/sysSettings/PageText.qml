import QtQuick 2.15
import "../../customize" as Customize
import "../common"
import "../settingsScale.js" as Scale

// A text of the settings pages: the page's font, its design size scaled with
// the page, its text colour unless told otherwise.
Text {
    property real textScale: 1
    property real designSize: 11

    font.family: Customize.GenFontManager.mainFontFamily
    font.pointSize: Scale.scaledPoint(designSize, textScale)
    color: Theme.systemSettings.text
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
