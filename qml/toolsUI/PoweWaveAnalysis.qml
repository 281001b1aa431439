import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Layouts 1.15
import QtCharts 2.3
import Qt.labs.platform 1.1 as Platform
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import GenControl.SeriesFeeder 1.0
import "../customize"
import "common"
import "wave"
import "wave/waveMath.js" as WaveMath
import SettingsKeys 1.0

// Records the instrument's input voltage and output current every 80 ms
// while it is connected and draws them as a live chart with a preview of
// the whole history. The history lives in the two arrays below; the charts
// are fed by a native helper that hands each series its points at once.
Item {
    id: powerAnalys
    objectName: "powerAnalys"

    // Pushed in by the main window during a drag resize.
    property bool resizingWindow: false
    readonly property real pageBackgroundOpacity: {
        var win = Window.window
        if (win && win.windowBackgroundOpacity !== undefined)
            return win.windowBackgroundOpacity
        return 1
    }
    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property var hidLink: GenToolbox.hidLink

    property var _voltageSamples: []
    property var _currentSamples: []
    property int _maxSamples: 60
    property int _defaultViewSamples: 60
    property int _minViewSamples: 15
    property int _viewSampleCount: 60
    property int _maxHistorySamples: 3000
    property int _maxPreviewPoints: 320
    property int _sampleSerial: 0
    property int _viewStartIndex: 0
    property bool _chartRunning: true
    property bool _showVoltageCurve: true
    property bool _showStandardCurve: false
    property bool _autoScaleAxis: false
    property bool _controlPanelCollapsed: false
    property var _currentRangeOptions: [0.7, 1.4, 3.5, 7]
    property int _currentRangeIndex: 3
    property real _voltageAxisMin: 0
    property real _voltageAxisMax: 6
    property real _currentAxisMin: 0
    property real _currentAxisMax: 8
    property real _sampleIntervalSec: 0.08
    property real _mainRuntimeSec: Number(hidLink.mainTimeSec)
    property string _archiveStatusText: ""
    property string _loadedArchivePath: ""
    property var _standardSamples: []
    // An imported curve stays the standard curve, whatever its length, until
    // "Clear" or until the standard switch is turned off.
    property bool _importedStandard: false
    property var _mainTimeTicks: []
    property var _previewTimeTicks: []
    property bool _pendingResizeRebuild: false
    property real _frozenMainChartWidth: 0
    property real _frozenMainChartHeight: 0
    property real _frozenPreviewWidth: 0
    property real _frozenPreviewHeight: 0
    property int _valueSize: 18
    property real _columnSpacing: 1 * _w
    property real _topRowSpacing: 3 * _w
    property real _rowSpacing: 5 * _w
    property real _switchWidth: 6 * _w

    property bool _hoverActive: false
    property real _hoverChartX: 0
    property real _hoverMouseX: 0
    property real _hoverMouseY: 0
    property real _hoverVoltageChartY: 0
    property real _hoverCurrentChartY: 0
    property real _hoverVoltageValue: 0
    property real _hoverCurrentValue: 0
    property real _hoverTimeSec: 0
    property int _hoverSampleIndex: -1
    property real _dragStartX: 0
    property int _dragStartViewIndex: 0
    property int _lastDragViewIndex: -1
    property bool _draggingChart: false

    // Series and axes belong to their chart, not to the item tree; these
    // names let tests and tools reach them.
    property alias _voltageSeries: voltageSeries
    property alias _standardSeries: standardSeries
    property alias _currentSeries: currentSeries
    property alias _previewVoltageSeries: previewVoltageSeries
    property alias _previewCurrentSeries: previewCurrentSeries
    property alias _timeAxis: timeAxis
    property alias _voltageAxis: voltageAxis
    property alias _currentAxis: currentAxis
    property alias _previewAxisX: previewAxisX
    property alias _previewVoltageAxis: previewVoltageAxis
    property alias _previewCurrentAxis: previewCurrentAxis
    property alias _samplingTimer: samplingTimer
    property alias _archiveFileDialog: archiveFileDialog

    // Reveals a saved archive in the file manager; tests stand in for it.
    property var _revealPath: function (path) { return hidLink.revealPath(path) }

    readonly property color highlightTextColor: "#32E8C3"
    readonly property color currentColor: "#ff4952"
    readonly property color pageBgTop: "#101820"
    readonly property color pageBgBottom: "#070C11"
    readonly property color panelBg: "#141C24"
    readonly property color panelBgDeep: "#0D1319"
    readonly property color panelBorder: "#2B3A46"
    readonly property color cardBg: "#111A22"
    readonly property color cardBorder: "#263642"
    readonly property color mutedText: "#8EA0AE"

    clip: true

    // --- settings ------------------------------------------------------------

    function loadViewSettings() {
        var s = GenToolbox.genSettings
        _showVoltageCurve = s.readKey(SettingsKeys.WaveShowVoltageCurve)
        _showStandardCurve = s.readKey(SettingsKeys.WaveShowStandardCurve)
        _autoScaleAxis = s.readKey(SettingsKeys.WaveAutoScaleAxis)
        _controlPanelCollapsed = s.readKey(SettingsKeys.WaveControlPanelCollapsed)
        _currentRangeIndex = WaveMath.clampRangeIndex(s.readKey(SettingsKeys.WaveCurrentRangeIndex),
                                                      _currentRangeOptions.length)
        _currentAxisMax = _currentRangeOptions[_currentRangeIndex]
    }

    // key: an entry of the SettingsKeys table
    function saveViewSetting(key, value) {
        GenToolbox.genSettings.writeKey(key, value)
    }

    function updateCurrentRangeFromValue(value) {
        _currentRangeIndex = WaveMath.currentRangeIndexFor(value, _currentRangeOptions)
        _currentAxisMax = _currentRangeOptions[_currentRangeIndex]
    }

    function formatSeconds(value) { return WaveMath.formatSeconds(value) }
    function formatHoverSeconds(value) { return WaveMath.formatHoverSeconds(value) }
    function formatPreviewSeconds(value) { return WaveMath.formatPreviewSeconds(value) }

    function bgColor(colorValue, opacity) {
        var c = Qt.darker(colorValue, 1.0)
        return Qt.rgba(c.r, c.g, c.b, WaveMath.clamp(opacity * pageBackgroundOpacity, 0, 1))
    }

    // --- samples -------------------------------------------------------------

    function appendSample(buffer, value) {
        buffer.push(Number(value))
        return buffer
    }

    function trimHistoryIfNeeded() {
        var len = Math.max(_voltageSamples.length, _currentSamples.length)
        var d = WaveMath.trimAmount(len, _maxHistorySamples, _defaultViewSamples)
        if (d === 0)
            return
        if (_voltageSamples.length > d)
            _voltageSamples = _voltageSamples.slice(d)
        if (_currentSamples.length > d)
            _currentSamples = _currentSamples.slice(d)
        _viewStartIndex = Math.max(0, _viewStartIndex - d)
    }

    function ensureStandardSamples() {
        if (_importedStandard || _standardSamples.length === _maxSamples)
            return
        _standardSamples = WaveMath.standardCurve(_maxSamples)
    }

    function _takeSample() {
        if (!hidLink.connected)
            return
        _voltageSamples = appendSample(_voltageSamples, hidLink.mainInputVoltage)
        _currentSamples = appendSample(_currentSamples, hidLink.mainOutputCurrent)
        trimHistoryIfNeeded()
        _sampleSerial += 1
        clampViewStart()
        if (resizingWindow) {
            _pendingResizeRebuild = true
            return
        }
        rebuildSeries()
        if (_sampleSerial % 5 === 0)
            rebuildPreviewSeries()
    }

    // --- series --------------------------------------------------------------

    function rebuildSeries() {
        if (_chartRunning)
            followLatestView()
        else
            clampViewStart()
        var drawn = seriesFeeder.feedView(voltageSeries, currentSeries, _voltageSamples, _currentSamples,
                                          _viewStartIndex, _viewSampleCount)
        ensureStandardSamples()
        var standard = seriesFeeder.feedStandard(standardSeries, _standardSamples, _viewStartIndex, _viewSampleCount)

        timeAxis.min = _viewStartIndex
        timeAxis.max = Math.max(_viewStartIndex + _viewSampleCount - 1, _viewStartIndex + 1)
        updateMainTimeTicks()

        if (_autoScaleAxis) {
            var lowest = _voltageAxisMin
            var highest = _voltageAxisMax
            if (drawn.minVoltage !== undefined) {
                lowest = Math.min(lowest, drawn.minVoltage)
                highest = Math.max(highest, drawn.maxVoltage)
            }
            if (standard.minVoltage !== undefined) {
                lowest = Math.min(lowest, standard.minVoltage)
                highest = Math.max(highest, standard.maxVoltage)
            }
            var range = WaveMath.autoVoltageRange(lowest, highest, _voltageAxisMin, _voltageAxisMax)
            voltageAxis.min = range.min
            voltageAxis.max = range.max
            updateCurrentRangeFromValue(drawn.maxCurrent)
        } else {
            voltageAxis.min = _voltageAxisMin
            voltageAxis.max = _voltageAxisMax
            _currentAxisMax = _currentRangeOptions[_currentRangeIndex]
        }
        currentAxis.min = 0
        currentAxis.max = _currentAxisMax
    }

    function rebuildPreviewSeries() {
        if (!previewVoltageSeries || !previewCurrentSeries)
            return
        var n = _voltageSamples.length
        seriesFeeder.feedPreview(previewVoltageSeries, previewCurrentSeries, _voltageSamples, _currentSamples,
                                 _maxPreviewPoints, _sampleIntervalSec)
        previewAxisX.max = Math.max((n - 1) * _sampleIntervalSec, _sampleIntervalSec)
        updatePreviewTimeTicks()
        previewVoltageAxis.min = voltageAxis.min
        previewVoltageAxis.max = voltageAxis.max
        previewCurrentAxis.min = currentAxis.min
        previewCurrentAxis.max = currentAxis.max
    }

    // --- view window ---------------------------------------------------------

    function maxViewStart() { return WaveMath.maxViewStart(_voltageSamples.length, _viewSampleCount) }
    function clampViewStart() {
        _viewStartIndex = WaveMath.clampViewStart(_viewStartIndex, _voltageSamples.length, _viewSampleCount)
    }
    function followLatestView() { _viewStartIndex = maxViewStart() }
    function visibleSampleCount() {
        return WaveMath.visibleSampleCount(_voltageSamples.length, _viewStartIndex, _viewSampleCount)
    }

    function resetViewToLatest() {
        _viewSampleCount = _defaultViewSamples
        _chartRunning = true
        followLatestView()
        _hoverActive = false
        rebuildSeries()
    }

    function _cursorToMiddle() {
        var visible = visibleSampleCount()
        updateHoverForIndex(Math.min(visible - 1, Math.floor(visible / 2)), chartView)
    }

    function zoomMainChart(deltaSteps) {
        var len = _voltageSamples.length
        if (len === 0)
            return
        var visible = visibleSampleCount()
        var count = WaveMath.zoomedCount(_viewSampleCount, deltaSteps, _minViewSamples, _defaultViewSamples)
        if (count >= _defaultViewSamples) {
            resetViewToLatest()
            return
        }
        _chartRunning = false
        _viewStartIndex = WaveMath.zoomViewStart(_viewStartIndex, visible, count, len)
        _viewSampleCount = count
        clampViewStart()
        rebuildSeries()
        _cursorToMiddle()
    }

    function setViewCenterFromPreview(mouseX) {
        var len = _voltageSamples.length
        var plot = previewChart.plotArea
        if (len === 0 || plot.width <= 0)
            return
        _chartRunning = false
        _viewStartIndex = WaveMath.previewCenterStart(mouseX, plot.x, plot.width, len, _viewSampleCount)
        clampViewStart()
        rebuildSeries()
        _cursorToMiddle()
    }

    function previewSelectionWidth() {
        return WaveMath.previewSelectionWidth(previewChart.plotArea.width, _voltageSamples.length, _viewSampleCount)
    }

    function previewSelectionX() {
        var plot = previewChart.plotArea
        return WaveMath.previewSelectionX(plot.x, plot.width, previewSelectionWidth(), _voltageSamples.length,
                                          _viewSampleCount, _viewStartIndex)
    }

    function responsiveTickCount(pixelWidth, maxCount, minCount) {
        return WaveMath.responsiveTickCount(pixelWidth, maxCount, minCount, _w)
    }

    // A new list makes the label repeater rebuild every label; the texts
    // change about once a second while the ticks come every 80 ms.
    function _setTicks(name, ticks) {
        if (!WaveMath.sameTicks(powerAnalys[name], ticks))
            powerAnalys[name] = ticks
    }

    function updateMainTimeTicks() {
        var n = responsiveTickCount(chartPanel.width, 6, 3)
        _setTicks("_mainTimeTicks", WaveMath.mainTimeTicks(_voltageSamples.length, _viewStartIndex, _viewSampleCount,
                                                           n, _sampleIntervalSec))
    }

    function updatePreviewTimeTicks() {
        var n = responsiveTickCount(previewPanel.width, 8, 3)
        _setTicks("_previewTimeTicks", WaveMath.previewTimeTicks(_voltageSamples.length, n, _sampleIntervalSec))
    }

    // --- hover ---------------------------------------------------------------

    function _insidePlot(x, y, plot) {
        return !(x < plot.x || x > plot.x + plot.width || y < plot.y || y > plot.y + plot.height)
    }

    function updateHoverAt(mouseX, mouseY, chart) {
        if (resizingWindow)
            return
        if (_chartRunning || _voltageSamples.length === 0 || !_insidePlot(mouseX, mouseY, chart.plotArea)) {
            _hoverActive = false
            return
        }
        _hoverMouseX = mouseX
        _hoverMouseY = mouseY
        var value = chart.mapToValue(Qt.point(mouseX, mouseY), voltageSeries)
        var visible = visibleSampleCount()
        var local = WaveMath.clamp(Math.round(value.x) - _viewStartIndex, 0, visible - 1)
        updateHoverForIndex(local, chart)
    }

    function updateHoverForIndex(localIndex, chart) {
        if (resizingWindow)
            return
        var len = _voltageSamples.length
        if (_chartRunning || len === 0) {
            _hoverActive = false
            return
        }
        var visible = visibleSampleCount()
        var local = WaveMath.clamp(localIndex, 0, Math.max(visible - 1, 0))
        var index = _viewStartIndex + local
        var plot = chart.plotArea
        _hoverSampleIndex = index
        _hoverChartX = WaveMath.hoverChartX(plot.x, plot.width, local, _viewSampleCount)
        var v = Number(_voltageSamples[index])
        var a = Number(_currentSamples[index])
        _hoverVoltageValue = isNaN(v) ? 0 : v
        _hoverCurrentValue = isNaN(a) ? 0 : a
        _hoverTimeSec = WaveMath.hoverTimeSec(hidLink.mainTimeSec, len, index, _sampleIntervalSec)
        _hoverVoltageChartY = chart.mapToPosition(Qt.point(index, _hoverVoltageValue), voltageSeries).y
        _hoverCurrentChartY = chart.mapToPosition(Qt.point(index, _hoverCurrentValue), currentSeries).y
        _hoverMouseX = _hoverChartX
        _hoverMouseY = _hoverActive ? WaveMath.clamp(_hoverMouseY, plot.y, plot.y + plot.height)
                                    : plot.y + plot.height / 2
        _hoverActive = true
    }

    function movePausedCursor(delta) {
        if (_chartRunning || _voltageSamples.length === 0)
            return
        _viewStartIndex = WaveMath.steppedViewStart(_viewStartIndex, delta, _viewSampleCount, _voltageSamples.length)
        rebuildSeries()
        var visible = visibleSampleCount()
        updateHoverForIndex(Math.min(visible - 1, Math.floor(_viewSampleCount / 2)), chartView)
    }

    // --- drag ----------------------------------------------------------------

    function beginChartDrag(mouseX) {
        if (resizingWindow || _voltageSamples.length <= _viewSampleCount)
            return
        _chartRunning = false
        _draggingChart = true
        _dragStartX = mouseX
        _dragStartViewIndex = _viewStartIndex
        _lastDragViewIndex = _viewStartIndex
        _hoverActive = false
    }

    function dragChartTo(mouseX) {
        var plotWidth = chartView.plotArea.width
        if (resizingWindow || !_draggingChart || plotWidth <= 0)
            return
        _viewStartIndex = WaveMath.dragViewStart(_dragStartViewIndex, _dragStartX, mouseX, plotWidth,
                                                 _viewSampleCount, _voltageSamples.length)
        if (_viewStartIndex !== _lastDragViewIndex) {
            _lastDragViewIndex = _viewStartIndex
            rebuildSeries()
        }
    }

    function endChartDrag() {
        _draggingChart = false
        _lastDragViewIndex = -1
    }

    // --- controls ------------------------------------------------------------

    function togglePlayback() {
        _chartRunning = !_chartRunning
        if (!_chartRunning && _voltageSamples.length > 0) {
            updateHoverForIndex(visibleSampleCount() - 1, chartView)
        } else if (_chartRunning) {
            _hoverActive = false
            rebuildSeries()
        }
    }

    function clearSamples() {
        _voltageSamples = []
        _currentSamples = []
        _viewStartIndex = 0
        _sampleSerial = 0
        _hoverActive = false
        _importedStandard = false
        rebuildSeries()
        rebuildPreviewSeries()
    }

    function setShowStandardCurve(checked) {
        _showStandardCurve = checked
        if (!checked)
            _importedStandard = false
        saveViewSetting(SettingsKeys.WaveShowStandardCurve, checked)
        rebuildSeries()
    }

    function archiveCurve() {
        var path = hidLink.archiveCurrentCurve(_voltageSamples, _currentSamples, _sampleIntervalSec)
        _loadedArchivePath = path
        _archiveStatusText = path === "" ? qsTr("Archive failed", "存档失败") : qsTr("Saved: ", "已保存:") + path
    }

    function openArchiveDialog() {
        archiveFileDialog.open()
    }

    // The chosen archive becomes the standard curve. One that does not load,
    // or holds no voltage samples, changes nothing.
    function importCurveArchive(fileUrl) {
        var path = String(fileUrl)
        if (path.indexOf("file://") === 0)
            path = decodeURIComponent(path.substring(7))
        var archive = hidLink.loadCurveArchive(path)
        if (!archive || !archive.voltageSamples || archive.voltageSamples.length === 0) {
            _archiveStatusText = qsTr("Import failed", "导入失败")
            return false
        }
        _standardSamples = archive.voltageSamples
        _importedStandard = true
        _loadedArchivePath = archive.filePath
        _showStandardCurve = true
        rebuildSeries()
        _archiveStatusText = qsTr("Imported: ", "已导入:") + archive.filePath
        return true
    }

    onResizingWindowChanged: {
        if (resizingWindow) {
            _hoverActive = false
            endChartDrag()
            _frozenMainChartWidth = chartPanel.width
            _frozenMainChartHeight = chartPanel.height
            _frozenPreviewWidth = previewPanel.width
            _frozenPreviewHeight = previewPanel.height
        } else {
            _frozenMainChartWidth = 0
            _frozenMainChartHeight = 0
            _frozenPreviewWidth = 0
            _frozenPreviewHeight = 0
            if (_pendingResizeRebuild)
                resizeRebuildTimer.restart()
        }
    }

    Component.onCompleted: {
        loadViewSettings()
        ensureStandardSamples()
        rebuildSeries()
    }

    SeriesFeeder { id: seriesFeeder }

    Connections {
        target: hidLink
        function onMeasurementChanged() {
            powerAnalys._mainRuntimeSec = Number(hidLink.mainTimeSec)
            runtimeRefreshTimer.restart()
        }
    }

    Timer {
        id: runtimeRefreshTimer
        interval: 250
        repeat: true
        running: true
        onTriggered: powerAnalys._mainRuntimeSec = Number(hidLink.mainTimeSec)
    }

    Timer {
        id: resizeRebuildTimer
        objectName: "resizeRebuildTimer"
        interval: 40
        repeat: false
        onTriggered: {
            if (!powerAnalys.resizingWindow && powerAnalys._pendingResizeRebuild) {
                powerAnalys._pendingResizeRebuild = false
                powerAnalys.rebuildSeries()
                powerAnalys.rebuildPreviewSeries()
            }
        }
    }

    Platform.FileDialog {
        id: archiveFileDialog
        objectName: "archiveFileDialog"
        title: qsTr("Select curve archive", "选择曲线存档")
        folder: Platform.StandardPaths.writableLocation(Platform.StandardPaths.DocumentsLocation) + "/Ampliq/Curves"
        nameFilters: ["Curve archive (*.json)"]
        onAccepted: powerAnalys.importCurveArchive(file)
    }

    PageBackground {
        anchors.fill: parent
        topColor: powerAnalys.bgColor(powerAnalys.pageBgTop, 1)
        bottomColor: powerAnalys.bgColor(powerAnalys.pageBgBottom, 1)
    }

    Flickable {
        id: contentFlick
        objectName: "contentFlick"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: contentColumn.y + contentColumn.height + 0.9 * _w
        interactive: contentHeight > height

        ColumnLayout {
            id: contentColumn
            x: 0.9 * _w
            y: 0.9 * _w
            width: contentFlick.width - 1.8 * _w
            height: Math.max(contentFlick.height - 1.8 * _w, implicitHeight)
            spacing: 0.65 * _w

            WaveCardStrip {
                page: powerAnalys
                Layout.fillWidth: true
                Layout.preferredHeight: 8.8 * _w
            }

            Item {
                id: chartPanel
                objectName: "chartPanel"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 18 * _w
                clip: true
                onWidthChanged: powerAnalys.updateMainTimeTicks()

                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: powerAnalys.bgColor(powerAnalys.panelBg, 1)
                    border.width: 1
                    border.color: powerAnalys.bgColor(powerAnalys.panelBorder, 1)
                }

                ChartView {
                    id: chartView
                    objectName: "chartView"
                    readonly property bool _narrow: width < 95 * _w
                    // Qt Charts elides every value label to "..." once the
                    // gap between ticks is lower than about two label
                    // heights, so a short chart gets fewer ticks.
                    readonly property int _valueTickCount: {
                        var labelPx = _narrow ? 12 : 16
                        var h = plotArea.height
                        if (!_narrow && h >= 20 * labelPx)
                            return 11
                        return h >= 10 * labelPx ? 6 : 3
                    }
                    width: powerAnalys._frozenMainChartWidth > 0 ? powerAnalys._frozenMainChartWidth : chartPanel.width
                    height: powerAnalys._frozenMainChartHeight > 0 ? powerAnalys._frozenMainChartHeight : chartPanel.height
                    transform: Scale {
                        origin.x: 0
                        origin.y: 0
                        xScale: powerAnalys._frozenMainChartWidth > 0 ? chartPanel.width / powerAnalys._frozenMainChartWidth : 1
                        yScale: powerAnalys._frozenMainChartHeight > 0 ? chartPanel.height / powerAnalys._frozenMainChartHeight : 1
                    }
                    antialiasing: !powerAnalys.resizingWindow
                    backgroundColor: powerAnalys.bgColor(powerAnalys.panelBg, 1)
                    plotAreaColor: powerAnalys.bgColor(powerAnalys.panelBgDeep, 1)
                    animationOptions: ChartView.NoAnimation
                    legend.visible: false
                    margins.bottom: 3.55 * _w
                    margins.top: 8
                    margins.left: 8
                    margins.right: 8

                    Timer {
                        id: samplingTimer
                        objectName: "samplingTimer"
                        interval: 80
                        repeat: true
                        running: true
                        onTriggered: powerAnalys._takeSample()
                    }

                    ValueAxis {
                        id: timeAxis
                        objectName: "timeAxis"
                        min: 0
                        max: powerAnalys._maxSamples - 1
                        tickCount: 21
                        minorTickCount: 0
                        lineVisible: false
                        labelsVisible: false
                        gridLineColor: "#25313A"
                    }
                    ValueAxis {
                        id: voltageAxis
                        objectName: "voltageAxis"
                        min: 0
                        max: 6
                        tickCount: chartView._valueTickCount
                        gridLineColor: "#26313B"
                        minorGridVisible: false
                        labelsColor: powerAnalys.highlightTextColor
                        labelFormat: "%.1f V"
                        labelsFont.pixelSize: chartView._narrow ? 12 : 16
                        labelsFont.weight: Font.Medium
                        labelsFont.hintingPreference: Font.PreferFullHinting
                        labelsFont.family: ScreenTools.normalFontFamily
                    }
                    ValueAxis {
                        id: currentAxis
                        objectName: "currentAxis"
                        min: 0
                        max: 8
                        tickCount: chartView._valueTickCount
                        gridLineColor: "#26313B"
                        minorGridVisible: false
                        labelsColor: powerAnalys.currentColor
                        labelFormat: "%.2f A"
                        labelsFont.pixelSize: chartView._narrow ? 12 : 16
                        labelsFont.weight: Font.Medium
                        labelsFont.hintingPreference: Font.PreferFullHinting
                        labelsFont.family: ScreenTools.normalFontFamily
                    }
                    LineSeries {
                        id: voltageSeries
                        objectName: "voltageSeries"
                        name: "电压 (V)"
                        axisX: timeAxis
                        axisY: voltageAxis
                        color: "cyan"
                        width: 2.4
                        visible: powerAnalys._showVoltageCurve
                    }
                    LineSeries {
                        id: standardSeries
                        objectName: "standardSeries"
                        name: "标准曲线"
                        axisX: timeAxis
                        axisY: voltageAxis
                        color: "#3A7AFE"
                        width: 2.2
                        style: Qt.DashLine
                        visible: powerAnalys._showStandardCurve
                    }
                    LineSeries {
                        id: currentSeries
                        objectName: "currentSeries"
                        name: "电流 (mA)"
                        axisX: timeAxis
                        axisYRight: currentAxis
                        color: powerAnalys.currentColor
                        width: 2.4
                    }

                    Rectangle {
                        anchors.fill: parent
                        color: "transparent"
                        radius: 8
                        border.width: 1
                        border.color: powerAnalys.bgColor(powerAnalys.panelBorder, 1)
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Qt.rgba(0.2, 0.91, 0.76, 0.22 * powerAnalys.pageBackgroundOpacity)
                    }

                    WaveHoverMarks {
                        page: powerAnalys
                        chart: chartView
                        anchors.fill: parent
                    }

                    Repeater {
                        model: powerAnalys._mainTimeTicks
                        Text {
                            objectName: "mainTimeLabel" + index
                            readonly property var plot: chartView.plotArea
                            width: (chartView._narrow ? 7.4 : 9) * _w
                            x: WaveMath.labelX(plot.x, plot.width, modelData.ratio, width)
                            y: plot.y + plot.height + 0.85 * _w
                            text: modelData.label
                            color: "#B8C4CF"
                            font.pixelSize: chartView._narrow ? 11 : 13
                            font.weight: Font.Medium
                            font.family: ScreenTools.normalFontFamily
                            horizontalAlignment: Text.AlignHCenter
                            renderType: Text.NativeRendering
                        }
                    }

                    MouseArea {
                        id: chartMouse
                        objectName: "chartMouseArea"
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.LeftButton
                        onPressed: powerAnalys.beginChartDrag(mouse.x)
                        onPositionChanged: {
                            if (pressed)
                                powerAnalys.dragChartTo(mouse.x)
                            else if (!powerAnalys._chartRunning)
                                powerAnalys.updateHoverAt(mouse.x, mouse.y, chartView)
                        }
                        onReleased: powerAnalys.endChartDrag()
                        onCanceled: powerAnalys.endChartDrag()
                        onExited: powerAnalys._hoverActive = false
                        onWheel: {
                            if (wheel.angleDelta.y > 0)
                                powerAnalys.zoomMainChart(1)
                            else if (wheel.angleDelta.y < 0)
                                powerAnalys.zoomMainChart(-1)
                        }
                    }
                }
            }

            Item {
                id: previewPanel
                objectName: "previewPanel"
                Layout.fillWidth: true
                Layout.preferredHeight: 12.2 * _w
                Layout.minimumHeight: 9.2 * _w
                clip: true
                onWidthChanged: powerAnalys.updatePreviewTimeTicks()

                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: powerAnalys.bgColor(powerAnalys.panelBg, 1)
                    border.width: 1
                    border.color: powerAnalys.bgColor(powerAnalys.panelBorder, 1)
                }

                ChartView {
                    id: previewChart
                    objectName: "previewChart"
                    readonly property bool _narrow: width < 95 * _w
                    width: powerAnalys._frozenPreviewWidth > 0 ? powerAnalys._frozenPreviewWidth : previewPanel.width
                    height: powerAnalys._frozenPreviewHeight > 0 ? powerAnalys._frozenPreviewHeight : previewPanel.height
                    transform: Scale {
                        origin.x: 0
                        origin.y: 0
                        xScale: powerAnalys._frozenPreviewWidth > 0 ? previewPanel.width / powerAnalys._frozenPreviewWidth : 1
                        yScale: powerAnalys._frozenPreviewHeight > 0 ? previewPanel.height / powerAnalys._frozenPreviewHeight : 1
                    }
                    antialiasing: !powerAnalys.resizingWindow
                    backgroundColor: powerAnalys.bgColor(powerAnalys.panelBg, 1)
                    plotAreaColor: powerAnalys.bgColor(powerAnalys.panelBgDeep, 1)
                    animationOptions: ChartView.NoAnimation
                    legend.visible: false
                    margins.top: 2
                    margins.bottom: 3.35 * _w
                    margins.left: 8
                    margins.right: 8

                    ValueAxis {
                        id: previewAxisX
                        objectName: "previewAxisX"
                        min: 0
                        max: 1
                        tickCount: 6
                        labelsVisible: false
                        gridVisible: false
                        lineVisible: true
                    }
                    ValueAxis {
                        id: previewVoltageAxis
                        objectName: "previewVoltageAxis"
                        labelsVisible: false
                        gridVisible: false
                        lineVisible: false
                    }
                    ValueAxis {
                        id: previewCurrentAxis
                        objectName: "previewCurrentAxis"
                        labelsVisible: false
                        gridVisible: false
                        lineVisible: false
                    }
                    LineSeries {
                        id: previewVoltageSeries
                        objectName: "previewVoltageSeries"
                        axisX: previewAxisX
                        axisY: previewVoltageAxis
                        color: powerAnalys.highlightTextColor
                        width: 1.4
                    }
                    LineSeries {
                        id: previewCurrentSeries
                        objectName: "previewCurrentSeries"
                        axisX: previewAxisX
                        axisYRight: previewCurrentAxis
                        color: powerAnalys.currentColor
                        width: 1.4
                    }

                    Rectangle {
                        anchors.fill: parent
                        color: "transparent"
                        radius: 8
                        border.width: 1
                        border.color: powerAnalys.bgColor(powerAnalys.panelBorder, 1)
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Qt.rgba(0.2, 0.91, 0.76, 0.22 * powerAnalys.pageBackgroundOpacity)
                    }

                    WavePreviewSelection {
                        page: powerAnalys
                        chart: previewChart
                        anchors.fill: parent
                    }

                    Repeater {
                        model: powerAnalys._previewTimeTicks
                        Item {
                            objectName: "previewTimeLabel" + index
                            readonly property var plot: previewChart.plotArea
                            width: (previewChart._narrow ? 7.4 : 9) * _w
                            height: 1.8 * _w
                            x: WaveMath.labelX(plot.x, plot.width, modelData.ratio, width)
                            y: plot.y + plot.height + 0.78 * _w
                            Rectangle {
                                width: 1
                                height: 0.45 * _w
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.top: parent.top
                                color: "#5E7380"
                            }
                            Text {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                text: modelData.label
                                color: "#A9B8C4"
                                font.pixelSize: previewChart._narrow ? 10 : 12
                                font.weight: Font.Medium
                                font.family: ScreenTools.normalFontFamily
                                horizontalAlignment: Text.AlignHCenter
                                renderType: Text.NativeRendering
                            }
                        }
                    }

                    MouseArea {
                        objectName: "previewMouseArea"
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.SizeHorCursor
                        // mouseX also changes when the pointer enters, which
                        // positionChanged does not report.
                        onPressed: powerAnalys.setViewCenterFromPreview(mouse.x)
                        onMouseXChanged: powerAnalys.setViewCenterFromPreview(mouseX)
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 2.8 * _w

                Rectangle {
                    id: controlPanelToggle
                    objectName: "controlPanelToggle"
                    readonly property real op: powerAnalys.pageBackgroundOpacity
                    anchors.centerIn: parent
                    width: 9.5 * _w
                    height: 2.55 * _w
                    radius: height / 2
                    color: toggleMouse.containsMouse ? Qt.rgba(0.2, 0.91, 0.76, 0.24 * op) : Qt.rgba(0.02, 0.06, 0.08, 0.42 * op)
                    border.width: 1
                    border.color: Qt.rgba(0.2, 0.91, 0.76, (toggleMouse.containsMouse ? 0.82 : 0.42) * op)
                    Behavior on color { ColorAnimation { duration: 140 } }
                    Behavior on border.color { ColorAnimation { duration: 140 } }

                    Row {
                        anchors.centerIn: parent
                        spacing: 0.65 * _w
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: powerAnalys._controlPanelCollapsed ? "v" : "^"
                            color: powerAnalys.highlightTextColor
                            font.pixelSize: 13
                            font.bold: true
                        }
                        Text {
                            objectName: "controlPanelToggleText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: powerAnalys._controlPanelCollapsed ? qsTr("Show", "显示") : qsTr("Hide", "隐藏")
                            color: "#BFE6EA"
                            font.pixelSize: 12
                            font.family: GenFontManager.mainFontFamily
                        }
                    }

                    MouseArea {
                        id: toggleMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            powerAnalys._controlPanelCollapsed = !powerAnalys._controlPanelCollapsed
                            powerAnalys.saveViewSetting(SettingsKeys.WaveControlPanelCollapsed, powerAnalys._controlPanelCollapsed)
                        }
                    }
                }
            }

            WaveControlPanel {
                id: controlPanelWrapper
                objectName: "controlPanelWrapper"
                page: powerAnalys
                Layout.fillWidth: true
            }

            WaveArchiveRow {
                page: powerAnalys
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 10 * _w
            }

            GenLabel {
                id: archiveStatus
                objectName: "archiveStatus"
                visible: powerAnalys._archiveStatusText !== ""
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 16
                text: powerAnalys._archiveStatusText
                color: "#67B7FF"
                font.underline: true
                MouseArea {
                    objectName: "archiveStatusArea"
                    anchors.fill: parent
                    enabled: powerAnalys._loadedArchivePath !== ""
                    cursorShape: Qt.PointingHandCursor
                    onClicked: powerAnalys._revealPath(powerAnalys._loadedArchivePath)
                }
            }
        }
    }
}
