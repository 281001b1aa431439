import QtQuick 2.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"

// The records table's context menu: export the records as CSV, or delete
// the row it was opened on.
Rectangle {
    id: menu
    // The page's background opacity: every fill follows it.
    property real pageOpacity: 1
    // The row the menu was opened on (-1: none); "Delete Item" hands it back.
    property int row: -1
    signal recordDeleted(int row)
    signal exportRequested()

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _op: pageOpacity
    // Each entry as high as the single entry of a 4.8 w menu.
    readonly property real entryHeight: 4.8 * _w - 8

    implicitHeight: entries.height + 8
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

    Column {
        id: entries
        x: 4
        y: 4
        width: parent.width - 8

        RecordsMenuEntry {
            objectName: "exportItem"
            width: parent.width
            height: menu.entryHeight
            pageOpacity: menu.pageOpacity
            barColor: Theme.accent
            text: qsTranslate("MultimeterGauge", "Export CSV", "导出 CSV")
            onClicked: menu.exportRequested()
        }
        RecordsMenuEntry {
            objectName: "deleteItem"
            width: parent.width
            height: menu.entryHeight
            pageOpacity: menu.pageOpacity
            barColor: Theme.warning
            text: qsTranslate("MultimeterGauge", "Delete Item", "删除此项")
            onClicked: menu.recordDeleted(menu.row)
        }
    }
}
