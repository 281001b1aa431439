import QtQuick 2.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"

// The records table's context menu; its one item deletes the row.
Rectangle {
    id: menu
    // The page's background opacity: every fill follows it.
    property real pageOpacity: 1
    // The row the menu was opened on (-1: none); "Delete Item" hands it back.
    property int row: -1
    signal recordDeleted(int row)

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _op: pageOpacity

    radius: 8
    color: Theme.bgColor(Theme.pageTop, 1, menu._op)
    border.width: 1
    border.color: Qt.rgba(0.22, 0.88, 0.82, 0.48 * _op)

    Rectangle {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: menu.radius
        anchors.rightMargin: menu.radius
        height: 1
        color: Qt.rgba(1, 1, 1, 0.1 * menu._op)
    }

    Rectangle {
        id: deleteItem
        objectName: "deleteItem"
        anchors.fill: parent
        anchors.margins: 4
        radius: 6
        readonly property bool hovered: itemArea.containsMouse
        color: hovered ? Qt.rgba(0.22, 0.88, 0.82, 0.18 * menu._op) : "transparent"
        border.width: hovered ? 1 : 0
        border.color: Qt.rgba(0.22, 0.88, 0.82, 0.36 * menu._op)

        Row {
            anchors.fill: parent
            anchors.leftMargin: 1 * menu._w
            anchors.rightMargin: 1 * menu._w
            spacing: 0.8 * menu._w
            Rectangle {
                width: 0.45 * menu._w
                height: parent.height - 2 * 0.75 * menu._w
                anchors.verticalCenter: parent.verticalCenter
                radius: width / 2
                color: Theme.warning
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTranslate("MultimeterGauge", "Delete Item", "删除此项")
                font.family: GenFontManager.mainFontFamily
                font.pointSize: 11
                color: deleteItem.hovered ? Theme.valueText : Theme.menuText
            }
        }

        MouseArea {
            id: itemArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: menu.recordDeleted(menu.row)
        }
    }
}
