import QtQuick 2.15
import "../../customize" as Customize

Text {
    property var page: null
    property real designSize: 11

    font.family: Customize.GenFontManager.mainFontFamily
    font.pointSize: page ? page.scaledPoint(designSize) : designSize
    color: page ? page.dimTextColor : "#9BA8B5"
    wrapMode: Text.WordWrap
}
