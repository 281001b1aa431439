import QtQuick 2.15
import QtQuick.Controls 1.4 as QC1
import QtQuick.Controls.Styles 1.4
import "../../customize"
import "../common"

// The recorded readings, newest first, in the light or the dark dress.
QC1.TableView {
    id: historyTable
    objectName: "historyTable"

    // The page's background opacity: every fill follows it.
    property real pageOpacity: 1
    property bool light: false
    property real dateTimeWidth: 200
    readonly property real _op: pageOpacity

    // A right click on a row; row is -1 below the last row.
    signal rowContextRequested(int row, real sceneX, real sceneY)

    readonly property real rowHeight: 50
    // The four value columns share what the time column leaves, never
    // narrower than 125 px: a wide window shows no empty strip at the right,
    // a narrow one scrolls sideways.
    readonly property real valueColumnWidth: Math.max(125, Math.floor((viewport.width - dateTimeWidth - 6) / 4))

    function selectRow(row) {
        currentRow = row
        selection.clear()
        selection.select(row)
    }
    function clearSelection() {
        selection.clear()
        currentRow = -1
    }
    // The highlighted row, -1 when none (one row at most is selected).
    function selectedRow() {
        var row = -1
        selection.forEach(function (r) { row = r })
        return row
    }

    alternatingRowColors: true
    selectionMode: QC1.SelectionMode.SingleSelection

    QC1.TableViewColumn {
        role: "dateTime"
        title: qsTranslate("MultimeterGauge", "Date Time", "时间日期")
        width: historyTable.dateTimeWidth
    }
    QC1.TableViewColumn {
        role: "VoltageValue"
        title: qsTranslate("MultimeterGauge", "Voltage", "电压档")
        width: historyTable.valueColumnWidth
    }
    QC1.TableViewColumn {
        role: "ResistanceValue"
        title: qsTranslate("MultimeterGauge", "Resistance", "电阻档")
        width: historyTable.valueColumnWidth
    }
    QC1.TableViewColumn {
        role: "CapacitanceValue"
        title: qsTranslate("MultimeterGauge", "Capacitance", "电容档")
        width: historyTable.valueColumnWidth
    }
    QC1.TableViewColumn {
        role: "DiodeValue"
        title: qsTranslate("MultimeterGauge", "Diode/Buzzer", "二极管/蜂鸣")
        width: historyTable.valueColumnWidth
    }

    headerDelegate: Rectangle {
        height: 40
        border.width: 0.5
        border.color: Qt.rgba(0.7, 0.84, 0.9, 0.1 * historyTable._op)
        color: historyTable.light ? "white" : Theme.bgColor(Qt.rgba(0.08, 0.13, 0.17, 1), 1, historyTable._op)
        Text {
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: styleData.value
            elide: Text.ElideRight
            font.family: GenFontManager.mainFontFamily
            font.pointSize: 11
            color: styleData.pressed ? Theme.warning
                                     : (historyTable.light ? "black" : Theme.accent)
        }
    }

    itemDelegate: Text {
        objectName: "cell_" + styleData.row + "_" + styleData.column
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: styleData.elideMode
        text: styleData.value !== undefined && styleData.value !== null ? String(styleData.value) : ""
        font.pointSize: 11
        color: historyTable.light ? "black" : Theme.valueText
    }

    rowDelegate: Rectangle {
        objectName: "row_" + styleData.row
        height: historyTable.rowHeight
        // The filler rows below the last record carry no row number.
        visible: styleData.row !== undefined && styleData.row >= 0
        border.width: 0.5
        border.color: styleData.selected ? Theme.accent
                                         : Qt.rgba(0.7, 0.84, 0.9, 0.06 * historyTable._op)
        color: historyTable.light
               ? (styleData.selected ? Theme.lightTable.rowSelected : (styleData.alternate ? Theme.lightTable.row : Theme.lightTable.rowAlternate))
               : Theme.bgColor(styleData.selected ? Theme.selectionFill
                                                              : (styleData.alternate ? Theme.cardFill
                                                                                     : Theme.panelDeep), 1, historyTable._op)
        x: 2
    }

    style: TableViewStyle {
        textColor: Theme.valueText
        highlightedTextColor: Theme.textOnAccent
        backgroundColor: historyTable.light ? Theme.lightTable.background : Theme.bgColor(Theme.panelDeep, 1, historyTable._op)
        transientScrollBars: false
        scrollToClickedPosition: true
        frame: Rectangle {
            radius: 12
            color: historyTable.light ? "transparent" : Theme.bgColor(Theme.cardFill, 1, historyTable._op)
            border.width: 1
            border.color: historyTable.light ? Theme.lightTable.border : Theme.bgColor(Theme.panelBorder, 1, historyTable._op)
        }
        handle: Rectangle {
            implicitWidth: 10
            implicitHeight: 7
            color: historyTable.light ? Theme.lightTable.handle : Theme.accent
        }
        scrollBarBackground: Rectangle {
            implicitWidth: 10
            implicitHeight: 10
            color: historyTable.light ? "white" : Theme.bgColor(Theme.pageBottom, 1, historyTable._op)
        }
        incrementControl: Rectangle {
            implicitWidth: 10
            implicitHeight: 7
            color: historyTable.light ? Theme.lightTable.handle : Theme.bgColor(Qt.rgba(0.08, 0.13, 0.17, 1), 1, historyTable._op)
        }
        decrementControl: Rectangle {
            implicitWidth: 10
            implicitHeight: 7
            color: historyTable.light ? Theme.lightTable.handle : Theme.bgColor(Qt.rgba(0.08, 0.13, 0.17, 1), 1, historyTable._op)
        }
    }

    // Right clicks only; left clicks and the wheel stay with the table.
    MouseArea {
        objectName: "rowContextArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onPressed: {
            // A row's band spans the whole view, also right of its last
            // column, where the view itself finds no row.
            var row = historyTable.rowAt(1, mouse.y)
            if (row < 0)
                return
            var scene = mapToItem(null, mouse.x, mouse.y)
            historyTable.rowContextRequested(row, scene.x, scene.y)
        }
    }
}
