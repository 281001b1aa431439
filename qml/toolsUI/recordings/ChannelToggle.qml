import QtQuick 2.15
import GenControl.ScreenTools 1.0
import "../common"

// A curve's switch: its colour as a dot (hollow when hidden) and its name.
Rectangle {
    id: toggle

    property string text
    property color tint: Theme.accent
    property bool checked: true
    property real pageOpacity: 1

    // Only user clicks emit this.
    signal toggled(bool checked)

    readonly property real _w: ScreenTools.defaultFontPixelWidth

    implicitWidth: label.implicitWidth + 4.4 * _w
    implicitHeight: 2.6 * _w
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Theme.bgColor(checked ? Theme.selectionFill : Theme.segmentFill, 1, pageOpacity)
    border.width: 1
    border.color: checked ? toggle.tint : Theme.panelBorder

    Rectangle {
        x: 1.1 * toggle._w
        anchors.verticalCenter: parent.verticalCenter
        width: 1.1 * toggle._w
        height: width
        radius: width / 2
        color: toggle.checked ? toggle.tint : "transparent"
        border.width: 1.5
        border.color: toggle.tint
    }
    Text {
        id: label
        x: 2.9 * toggle._w
        anchors.verticalCenter: parent.verticalCenter
        text: toggle.text
        color: toggle.checked ? Theme.valueText : Theme.dimText
        font.family: ScreenTools.normalFontFamily
        font.pixelSize: 13
    }
    MouseArea {
        objectName: "clickArea"
        anchors.fill: parent
        onClicked: toggle.toggled(!toggle.checked)
    }
}
