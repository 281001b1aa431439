import QtQuick 2.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"

// A small text button of the tool row (records shown/hidden, clear).
Rectangle {
    id: button
    // The page's background opacity: every fill follows it.
    property real pageOpacity: 1
    property string text
    property bool showsArrow: false
    property bool arrowTurned: false
    property color hoverFill
    property color idleFill
    property real hoverBorderAlpha: 0.78
    property real idleBorderAlpha: 0.36
    readonly property alias hovered: area.containsMouse
    signal clicked()

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _op: pageOpacity
    readonly property color _textColor: hovered ? Theme.textOnAccent : Theme.accent

    radius: 8
    color: hovered ? hoverFill : idleFill
    border.width: 1
    border.color: Qt.rgba(0.22, 0.88, 0.82, (hovered ? hoverBorderAlpha : idleBorderAlpha) * _op)

    Row {
        anchors.centerIn: parent
        spacing: 0.7 * button._w
        Text {
            objectName: "arrow"
            visible: button.showsArrow
            anchors.verticalCenter: parent.verticalCenter
            text: ">"
            font.pointSize: 11
            font.bold: true
            color: button._textColor
            rotation: button.arrowTurned ? 90 : 0
            Behavior on rotation { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        }
        Text {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font.family: GenFontManager.mainFontFamily
            font.pointSize: 10
            color: button._textColor
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
