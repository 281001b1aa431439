import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Layouts 1.15
import QtQuick.Controls 2.15 as Controls2
import Qt.labs.platform 1.1 as Platform
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import SettingsKeys 1.0
import "../customize"
import "multimeter"
import "multimeter/multimeterLogic.js" as Logic
import "common"
import "common/format.js" as Format

// The multimeter: the instrument's reading and function, the five function
// buttons that switch the instrument, and the table of recorded readings.
Item {
    id: multimeterRoot
    objectName: "multimeterRoot"

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property var _hidLink: GenToolbox.hidLink
    readonly property var _settings: GenToolbox.genSettings
    readonly property bool _light: Theme.light

    readonly property real pageBackgroundOpacity: (Window.window && Window.window.windowBackgroundOpacity !== undefined)
                                                  ? Window.window.windowBackgroundOpacity : 1

    property int _selectedGaugeMode: 0
    property bool _historyTableVisible: _settings.readKey(SettingsKeys.MultimeterHistoryTableVisible)
    readonly property real historyTableExpandedHeight: Logic.tableExpandedHeight(_w, height)
    property real _dateTimewidth: 26 * _w
    property int _contextMenuRow: -1
    property string _contextMenuRecordId: ""
    property real _contextMenuX: 0
    property real _contextMenuY: 0
    property bool _contextMenuVisible: false
    // What the last export said, shown beside the tool row's buttons.
    property string _exportStatusText: ""
    property bool _exportFailed: false
    // The file the last export went to, or was meant to go to.
    property string _exportPath: ""
    // Shows a file in the desktop's file manager (tests replace it).
    property var revealPath: function (path) { return _hidLink.revealPath(path) }
    // Where exports are proposed: the program's folder in the documents.
    readonly property string exportFolder: Platform.StandardPaths.writableLocation(Platform.StandardPaths.DocumentsLocation) + "/Ampliq"

    readonly property color pageTop: Theme.pageTop
    readonly property color pageBottom: Theme.pageBottom
    readonly property color mainPageColor: Theme.panelDeep
    readonly property color selectTabelItemColor: Theme.textOnAccent
    readonly property color itemSelectColor: Theme.selectionFill
    readonly property color highlightTextColor: Theme.accent
    readonly property color valueTextColor: Theme.valueText
    readonly property color dimTextColor: Theme.dimText
    readonly property color panelDeepColor: Theme.cardFill
    readonly property color cardBorderColor: Theme.cardBorder
    readonly property color panelColor: Theme.panelFill
    readonly property color panelBorderColor: Theme.panelBorder
    readonly property color modeActiveColor: Theme.accent
    readonly property color modeIdleColor: Theme.segmentFill
    readonly property color warningColor: Theme.warning

    // Indexed by Logic.modeIndex: 0 is "no function".
    readonly property var _modeLabels: [
        qsTr("Disable", "禁用"),
        qsTr("Voltage Gear", "电压档"),
        qsTr("Resistance Gear", "电阻档"),
        qsTr("Capacitance Gear", "电容档"),
        qsTr("Diode Gear", "二极管档"),
        qsTr("Buzzer Gear", "蜂鸣档")
    ]
    readonly property var _modeButtonTexts: [
        qsTr("Disable", "禁用"),
        qsTr("Voltage", "电压档"),
        qsTr("Resistance", "电阻档"),
        qsTr("Capacitance", "电容档"),
        qsTr("Diode", "二极管档"),
        qsTr("Buzzer", "蜂鸣档")
    ]

    function bgColor(colorValue, opacity) { return Theme.bgColor(colorValue, opacity, pageBackgroundOpacity) }
    function modeLabel(mode) { return _modeLabels[Logic.modeIndex(mode)] }
    function modeButtonText(mode) { return _modeButtonTexts[Logic.modeIndex(mode)] }
    function hid10GaugeFuncForMode(mode) { return Logic.gaugeFuncForMode(mode) }
    function modeFromHid10Layer1(layer1) { return Logic.modeFromLayer1(layer1) }
    function effectiveGaugeMode() { return Logic.effectiveMode(_selectedGaugeMode, _hidLink.multimeterMode) }
    function applyMeasuredMode(mode) { _selectedGaugeMode = Logic.selectionAfterReport(_selectedGaugeMode, mode) }

    function selectGaugeMode(mode) {
        var args = Logic.controlPacketFor(mode)
        if (args === null)
            return
        _selectedGaugeMode = Logic.modeIndex(mode)
        _hidLink.sendUiControlPacket(args[0], args[1], args[2], args[3], args[4])
    }

    // Record ids of the model's rows, in order, kept beside the model so a
    // reload need not read 1000 rows back out of it.
    property var _rowIds: []

    function reloadHistory() {
        var table = _hidLink.multimeterCurrentTable
        var rows = []
        var ids = []
        for (var i = 0; i < table.length; ++i) {
            var row = Logic.historyRow(table[i])
            rows.push(row)
            ids.push(row.id)
        }
        // The table's selection is a set of row numbers: it would stay on
        // its row while new readings push the chosen record down and old
        // ones fall off the end. It follows the record instead.
        var chosenRow = recordsTable.selectedRow()
        var chosenId = chosenRow >= 0 && chosenRow < _rowIds.length ? _rowIds[chosenRow] : ""
        var update = Logic.modelUpdate(_rowIds, ids)
        if (update.kind === "prepend") {
            // In place: a refill would throw a scrolled view back to the
            // top on every new reading.
            for (var k = update.count - 1; k >= 0; --k)
                historyModel.insert(0, rows[k])
            if (historyModel.count > rows.length)
                historyModel.remove(rows.length, historyModel.count - rows.length)
        } else if (update.kind === "remove") {
            historyModel.remove(update.row)
        } else if (update.kind === "reload") {
            historyModel.clear()
            // One append of the whole list: one insert for the view, not 1000.
            if (rows.length > 0)
                historyModel.append(rows)
        }
        _rowIds = ids
        if (chosenRow >= 0) {
            var chosenNow = Logic.rowOfRecord(rows, chosenId, chosenRow)
            if (chosenNow >= 0 && chosenNow < rows.length)
                recordsTable.selectRow(chosenNow)
            else
                recordsTable.clearSelection()
        }
        if (_contextMenuVisible)
            _contextMenuRow = Logic.rowOfRecord(rows, _contextMenuRecordId, _contextMenuRow)
    }

    function setHistoryTableVisible(visible) {
        _historyTableVisible = visible
        _settings.writeKey(SettingsKeys.MultimeterHistoryTableVisible, visible)
    }

    function showTableContextMenu(row, sceneX, sceneY) {
        if (row < 0)
            return
        var p = multimeterRoot.mapFromItem(null, sceneX, sceneY)
        var at = Logic.menuPosition(p.x, p.y, width, height, contextMenu.width, contextMenu.height)
        _contextMenuRow = row
        _contextMenuRecordId = row < historyModel.count ? historyModel.get(row).id : ""
        recordsTable.selectRow(row)
        _contextMenuX = at.x
        _contextMenuY = at.y
        _contextMenuVisible = true
    }

    function closeContextMenu() {
        _contextMenuVisible = false
    }

    function deleteContextMenuRow() {
        var row = Logic.deletableRow(_contextMenuRow, historyModel.count)
        if (row >= 0)
            _hidLink.removeMultimeterCurrentTableRow(row)
        _contextMenuRow = -1
        _contextMenuRecordId = ""
        closeContextMenu()
    }

    // "Export CSV" in the menu: the file dialog, proposing a new stamped
    // name in the program's folder.
    function openExportDialog() {
        closeContextMenu()
        exportDialog.folder = exportFolder
        exportDialog.open()
        // After open(): the dialog's first showing selects its folder, and
        // with it no file.
        exportDialog.currentFile = exportFolder + "/" + Logic.exportFileName(new Date())
    }

    // The table's records to fileUrl (a file URL or a path); the outcome
    // shows beside the tool row's buttons.
    function exportRecords(fileUrl) {
        var result = _hidLink.exportMultimeterCurrentTable(String(fileUrl))
        _exportFailed = !result.ok
        _exportPath = result.path
        _exportStatusText = exportMessage(result)
        return result.ok
    }

    // Short enough for the tool row of a small window: the file's name
    // only; the whole path is the status's tool tip.
    function exportMessage(result) {
        if (result.ok)
            return qsTr("%1 records exported: %2", "已导出 %1 条记录：%2").arg(result.rows).arg(Logic.fileName(result.path))
        if (result.reason === "notWritable")
            return qsTr("Cannot write to this folder: choose another. Nothing was saved.",
                        "无法写入该文件夹，请另选一个。未保存任何内容。")
        if (result.reason === "diskFull")
            return qsTr("The disk is full: nothing was saved. Free some space or choose another disk.",
                        "磁盘已满，未保存任何内容。请释放空间或选择其他磁盘。")
        return qsTr("Export failed, nothing was saved: %1", "导出失败，未保存任何内容：%1").arg(result.detail)
    }

    Component.onCompleted: {
        applyMeasuredMode(_hidLink.multimeterMode)
        reloadHistory()
    }

    Connections {
        target: multimeterRoot._hidLink
        function onMultimeterChanged() { multimeterRoot.applyMeasuredMode(multimeterRoot._hidLink.multimeterMode) }
        function onMultimeterCurrentTableChanged() { multimeterRoot.reloadHistory() }
        function onUiControlRequested(direction, layer0, layer1, layer2, layer3) {
            multimeterRoot._selectedGaugeMode = Logic.selectionAfterRequest(multimeterRoot._selectedGaugeMode, layer0, layer1)
        }
    }

    ListModel {
        id: historyModel
        objectName: "historyModel"
    }

    PageBackdrop {
        anchors.fill: parent
        pageOpacity: multimeterRoot.pageBackgroundOpacity
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 1.6 * multimeterRoot._w
        spacing: 1.2 * multimeterRoot._w

        ReadoutPanel {
            id: topPanelRow
            objectName: "topPanelRow"
            pageOpacity: multimeterRoot.pageBackgroundOpacity
            modeText: multimeterRoot.modeLabel(multimeterRoot.effectiveGaugeMode())
            connected: multimeterRoot._hidLink.connected
            valueText: Logic.numericText(multimeterRoot._hidLink.multimeterNumericValue)
            unitText: Logic.unitText(multimeterRoot._hidLink.multimeterUnit)
            // Filling but capped at the wanted height: on a window too low
            // for everything the read-out and the table give way, never
            // the buttons.
            property real _wantedHeight: Logic.readoutPanelHeight(multimeterRoot._historyTableVisible, multimeterRoot.height)
            Behavior on _wantedHeight { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: _wantedHeight
            Layout.maximumHeight: _wantedHeight
        }

        FunctionBar {
            objectName: "functionBar"
            pageOpacity: multimeterRoot.pageBackgroundOpacity
            activeMode: multimeterRoot.effectiveGaugeMode()
            modeTexts: multimeterRoot._modeButtonTexts
            onModeChosen: multimeterRoot.selectGaugeMode(mode)
            Layout.fillWidth: true
            Layout.preferredHeight: 6.6 * multimeterRoot._w
        }

        RowLayout {
            objectName: "toolRow"
            Layout.fillWidth: true
            Layout.preferredHeight: 3.2 * multimeterRoot._w
            Layout.minimumHeight: 3.2 * multimeterRoot._w
            Layout.maximumHeight: 3.2 * multimeterRoot._w
            spacing: 0.8 * multimeterRoot._w

            // Left of the buttons, which keep their place at the right.
            Text {
                id: exportStatus
                objectName: "exportStatus"
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: multimeterRoot._exportStatusText
                color: multimeterRoot._exportFailed ? multimeterRoot.warningColor : multimeterRoot.highlightTextColor
                font.family: GenFontManager.mainFontFamily
                font.pointSize: 10
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                font.underline: !multimeterRoot._exportFailed
                elide: Text.ElideMiddle

                // A written file is shown in its folder on a click.
                MouseArea {
                    id: exportStatusArea
                    objectName: "exportStatusArea"
                    // Over the text only, not the empty width left of it.
                    anchors.right: parent.right
                    width: Math.min(parent.width, parent.contentWidth)
                    height: parent.height
                    enabled: multimeterRoot._exportStatusText !== ""
                    hoverEnabled: true
                    cursorShape: multimeterRoot._exportFailed ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: {
                        if (!multimeterRoot._exportFailed)
                            multimeterRoot.revealPath(multimeterRoot._exportPath)
                    }
                    // Over the text itself.
                    Controls2.ToolTip {
                        objectName: "exportPathTip"
                        visible: exportStatusArea.containsMouse
                        delay: 300
                        text: multimeterRoot._exportPath
                    }
                }
            }

            ToolRowButton {
                id: tableToggleBtn
                objectName: "tableToggleBtn"
                pageOpacity: multimeterRoot.pageBackgroundOpacity
                Layout.preferredWidth: 13 * multimeterRoot._w
                Layout.fillHeight: true
                showsArrow: true
                arrowTurned: multimeterRoot._historyTableVisible
                text: multimeterRoot._historyTableVisible ? qsTr("Hide Records", "隐藏记录") : qsTr("Show Records", "显示记录")
                hoverFill: Qt.rgba(0.22, 0.88, 0.82, Format.fillAlpha(0.9, multimeterRoot.pageBackgroundOpacity))
                idleFill: Qt.rgba(0.02, 0.06, 0.08, Format.fillAlpha(0.34, multimeterRoot.pageBackgroundOpacity))
                hoverBorderAlpha: 0.78
                idleBorderAlpha: 0.36
                onClicked: multimeterRoot.setHistoryTableVisible(!multimeterRoot._historyTableVisible)
            }

            ToolRowButton {
                id: clearBtn
                objectName: "clearBtn"
                pageOpacity: multimeterRoot.pageBackgroundOpacity
                Layout.preferredWidth: 9 * multimeterRoot._w
                Layout.fillHeight: true
                text: qsTr("Clear", "清除")
                hoverFill: multimeterRoot.highlightTextColor
                idleFill: Qt.rgba(0.02, 0.06, 0.08, Format.fillAlpha(0.32, multimeterRoot.pageBackgroundOpacity))
                hoverBorderAlpha: 0.7
                idleBorderAlpha: 0.34
                onClicked: multimeterRoot._hidLink.clearMultimeterCurrentTable()
            }
        }

        Item {
            id: historyTablePanel
            objectName: "historyTablePanel"
            property real _wantedHeight: multimeterRoot._historyTableVisible ? multimeterRoot.historyTableExpandedHeight : 0
            Behavior on _wantedHeight { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: _wantedHeight
            Layout.maximumHeight: _wantedHeight
            clip: true

            RecordsTable {
                id: recordsTable
                anchors.fill: parent
                pageOpacity: multimeterRoot.pageBackgroundOpacity
                dateTimeWidth: multimeterRoot._dateTimewidth
                model: historyModel
                light: multimeterRoot._light
                opacity: multimeterRoot._historyTableVisible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
                onRowContextRequested: multimeterRoot.showTableContextMenu(row, sceneX, sceneY)
            }
        }

        // Takes what is left, also with the table hidden: otherwise the
        // layout spreads the spare height between the rows.
        Item {
            objectName: "bottomSpacer"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    // A press anywhere outside the menu closes it.
    MouseArea {
        id: contextMenuCatcher
        objectName: "contextMenuCatcher"
        anchors.fill: parent
        z: 90
        enabled: multimeterRoot._contextMenuVisible
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: multimeterRoot.closeContextMenu()
    }

    RecordsContextMenu {
        id: contextMenu
        objectName: "contextMenuPanel"
        // A menu is read over the rows: opaque whatever the window's
        // background opacity, or the row texts show through it.
        pageOpacity: 1
        z: 100
        x: multimeterRoot._contextMenuX
        y: multimeterRoot._contextMenuY
        width: 16 * multimeterRoot._w
        height: implicitHeight
        visible: multimeterRoot._contextMenuVisible
        row: multimeterRoot._contextMenuRow
        onRecordDeleted: multimeterRoot.deleteContextMenuRow()
        onExportRequested: multimeterRoot.openExportDialog()
    }

    Platform.FileDialog {
        id: exportDialog
        objectName: "exportDialog"
        title: qsTr("Export CSV", "导出 CSV")
        fileMode: Platform.FileDialog.SaveFile
        defaultSuffix: "csv"
        nameFilters: [qsTr("CSV files (*.csv)", "CSV 文件 (*.csv)")]
        onAccepted: multimeterRoot.exportRecords(file)
    }
}
