import QtQuick 2.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"

// One entry of the records' context menu: a coloured bar and its text.
Rectangle {
    id: entry
    property real pageOpacity: 1
    property string text: ""
    property color barColor: Theme.warning
    readonly property bool hovered: itemArea.containsMouse
    signal clicked()

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _op: pageOpacity

    radius: 6
    color: hovered ? Qt.rgba(0.22, 0.88, 0.82, 0.18 * _op) : "transparent"
    border.width: hovered ? 1 : 0
    border.color: Qt.rgba(0.22, 0.88, 0.82, 0.36 * _op)

    Row {
        anchors.fill: parent
        anchors.leftMargin: 1 * entry._w
        anchors.rightMargin: 1 * entry._w
        spacing: 0.8 * entry._w
        Rectangle {
            width: 0.45 * entry._w
            height: parent.height - 2 * 0.75 * entry._w
            anchors.verticalCenter: parent.verticalCenter
            radius: width / 2
            color: entry.barColor
        }
        Text {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            font.family: GenFontManager.mainFontFamily
            font.pointSize: 11
            color: entry.hovered ? Theme.valueText : Theme.menuText
        }
    }

    MouseArea {
        id: itemArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.clicked()
    }
}
