import QtQuick 2.15
import "../../customize" as Customize
import "../common"

// A text of the settings pages: the page's font, its design size scaled with
// the page, its text colour unless told otherwise.
Text {
    property var page: null
    property real designSize: 11

    font.family: Customize.GenFontManager.mainFontFamily
    font.pointSize: page ? page.scaledPoint(designSize) : designSize
    color: page ? page.textColor : Theme.systemSettings.text
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
