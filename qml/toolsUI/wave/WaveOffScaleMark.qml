import QtQuick 2.15
import GenControl.ScreenTools 1.0
import "../common"

// A triangle and the newest value (e.g. "9.0 V") at the top edge of the plot,
// or at the bottom edge pointing down, while a curve lies outside its fixed
// axis and so cannot be seen.
Rectangle {
    id: mark

    property rect plot
    // +1 above the axis, -1 below, 0 on it (hidden).
    property int direction: 0
    property string text: ""
    property bool alignRight: false
    property real pageOpacity: 1
    property color textColor: "white"
    readonly property real _w: ScreenTools.defaultFontPixelWidth

    visible: direction !== 0
    width: arrow.width + label.implicitWidth + 1.2 * _w
    height: label.implicitHeight + 0.3 * _w
    x: alignRight ? plot.x + plot.width - width - 0.5 * _w : plot.x + 0.5 * _w
    y: direction > 0 ? plot.y + 0.4 * _w : plot.y + plot.height - height - 0.4 * _w
    z: 4
    radius: 4
    color: Theme.bgColor(Theme.panelDeep, 0.85, pageOpacity)
    border.width: 1

    // The triangle: the upper (or lower) half of a square turned by 45°.
    Item {
        id: arrow
        objectName: "markArrow"
        x: 0.4 * mark._w
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 6
        clip: true
        Rectangle {
            width: 7
            height: 7
            rotation: 45
            x: 1.5
            y: mark.direction > 0 ? 2.5 : -3.5
            color: mark.textColor
            antialiasing: true
        }
    }
    Text {
        id: label
        objectName: "markText"
        anchors.left: arrow.right
        anchors.leftMargin: 0.3 * mark._w
        anchors.verticalCenter: parent.verticalCenter
        text: mark.text
        color: mark.textColor
        font.pixelSize: 13
        font.weight: Font.DemiBold
        font.family: ScreenTools.normalFontFamily
    }
}
