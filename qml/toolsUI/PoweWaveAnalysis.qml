import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Layouts 1.15
import QtQuick.Controls 2.15 as Controls2
import Qt.labs.platform 1.1 as Platform
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import Ampliq.Wave 1.0
import SettingsKeys 1.0
import "../customize"
import "common"
import "common/format.js" as Format
import "wave"

// Records the instrument's input voltage and output current every 80 ms
// while it is connected and shows them as a live chart with a preview of
// the whole history. The history, the view window and their rules live in
// the C++ model `history`; this file lays out the panels and joins them.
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
    readonly property var hidLink: GenToolbox.hidLink
    // The recorded samples and the view over them.
    readonly property WaveHistory history: waveHistory
    // Sampling runs while true (tests stop it to fill the history themselves).
    property bool sampling: true
    // Samples are taken from the packets that arrive: a tick between two
    // packets takes the newest one again, as the ticks (12.5 a second) and
    // the instrument's packets are not in step, but an instrument that
    // stays connected and sends nothing for this many ticks (about a
    // second) adds nothing more until its next packet, as while
    // disconnected: the history does not fill with a reading nobody made,
    // and the page draws nothing while nothing comes.
    readonly property int quietTicks: 13
    property int _ticksSincePacket: quietTicks

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    property bool _showVoltageCurve: true
    property bool _showStandardCurve: false
    property bool _controlPanelCollapsed: false
    property string _archiveStatusText: ""
    property string _loadedArchivePath: ""
    // What the cards show, taken with each sample so that they change in
    // the same frame as the curves (packets and samples are not in step).
    property var _shown: ({ voltage: NaN, current: NaN, capacity: NaN, timeSec: NaN })

    // Reveals a saved archive in the file manager; tests stand in for it.
    property var revealPath: function (path) { return hidLink.revealPath(path) }

    clip: true

    // --- settings ------------------------------------------------------------

    function loadViewSettings() {
        var s = GenToolbox.genSettings
        _showVoltageCurve = s.readKey(SettingsKeys.WaveShowVoltageCurve)
        _showStandardCurve = s.readKey(SettingsKeys.WaveShowStandardCurve)
        waveHistory.autoScale = s.readKey(SettingsKeys.WaveAutoScaleAxis)
        _controlPanelCollapsed = s.readKey(SettingsKeys.WaveControlPanelCollapsed)
        waveHistory.currentRangeIndex = Number(s.readKey(SettingsKeys.WaveCurrentRangeIndex))
    }

    // key: an entry of the SettingsKeys table
    function saveViewSetting(key, value) {
        GenToolbox.genSettings.writeKey(key, value)
    }

    function formatSeconds(value) { return Format.formatSeconds(value, "--:--:--") }
    function bgColor(colorValue, opacity) { return Theme.bgColor(colorValue, opacity, pageBackgroundOpacity) }

    // --- sampling ------------------------------------------------------------

    // The newest packet at or before the tick; nothing while disconnected
    // or silent.
    function takeSample() {
        if (_ticksSincePacket >= quietTicks)
            return
        ++_ticksSincePacket
        _shown = { voltage: hidLink.mainInputVoltage, current: hidLink.mainOutputCurrent,
                   capacity: hidLink.mainMah, timeSec: hidLink.mainTimeSec }
        if (hidLink.connected)
            waveHistory.append(Number(hidLink.mainInputVoltage), Number(hidLink.mainOutputCurrent))
    }

    // --- navigation (the rules are the model's) -------------------------------

    function maxViewStart() { return waveHistory.maxViewStart }
    function visibleSampleCount() { return waveHistory.visibleCount }
    function resetViewToLatest() { waveHistory.resetViewToLatest() }
    function zoomMainChart(deltaSteps) { waveHistory.zoom(deltaSteps) }
    function movePausedCursor(delta) { waveHistory.step(delta) }
    function togglePlayback() { waveHistory.togglePlayback() }
    function clearSamples() { waveHistory.clear() }

    // --- controls ------------------------------------------------------------

    function setShowStandardCurve(checked) {
        _showStandardCurve = checked
        // Turning the curve off forgets an imported one.
        if (!checked)
            waveHistory.resetStandardCurve()
        saveViewSetting(SettingsKeys.WaveShowStandardCurve, checked)
    }

    function archiveCurve() {
        var path = hidLink.archiveCurrentCurve(waveHistory.samples(WaveHistory.Voltage),
                                               waveHistory.samples(WaveHistory.Current),
                                               waveHistory.sampleIntervalSec)
        _loadedArchivePath = path
        _archiveStatusText = path === "" ? qsTr("Archive failed", "存档失败") : qsTr("Saved: ", "已保存:") + path
    }

    function openArchiveDialog() {
        archiveFileDialog.open()
    }

    // The chosen archive becomes the standard curve, whatever its length. One
    // that does not load, or holds no voltage samples, changes nothing.
    function importCurveArchive(fileUrl) {
        var path = String(fileUrl)
        if (path.indexOf("file://") === 0)
            path = decodeURIComponent(path.substring(7))
        var archive = hidLink.loadCurveArchive(path)
        if (!archive || !archive.voltageSamples || archive.voltageSamples.length === 0
                || !waveHistory.setStandardCurve(archive.voltageSamples)) {
            _archiveStatusText = qsTr("Import failed", "导入失败")
            return false
        }
        _loadedArchivePath = archive.filePath
        _showStandardCurve = true
        _archiveStatusText = qsTr("Imported: ", "已导入:") + archive.filePath
        return true
    }

    onResizingWindowChanged: {
        if (resizingWindow) {
            waveHistory.clearHover()
            waveHistory.endDrag()
        }
    }

    Component.onCompleted: {
        loadViewSettings()
        _shown = { voltage: hidLink.mainInputVoltage, current: hidLink.mainOutputCurrent,
                   capacity: hidLink.mainMah, timeSec: hidLink.mainTimeSec }
    }

    WaveHistory {
        id: waveHistory
        objectName: "waveHistory"
        mainTickCount: tickCountFor(mainChart.width, 6, 3, powerAnalys._w)
        previewTickCount: tickCountFor(previewChart.width, 8, 3, powerAnalys._w)
    }

    Connections {
        target: powerAnalys.hidLink
        function onMeasurementChanged() { powerAnalys._ticksSincePacket = 0 }
    }

    Timer {
        id: samplingTimer
        objectName: "samplingTimer"
        interval: 80
        repeat: true
        running: powerAnalys.sampling
        onTriggered: powerAnalys.takeSample()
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
        topColor: powerAnalys.bgColor(Theme.pageTop, 1)
        bottomColor: powerAnalys.bgColor(Theme.pageBottom, 1)
    }

    Flickable {
        id: contentFlick
        objectName: "contentFlick"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: contentColumn.y + contentColumn.height + 0.9 * _w
        interactive: _overflowing

        // On a small window the plot keeps its height and the panels below
        // move out of view; a flickable alone gives no sign of that, so the
        // bar stays shown while the content does not fit, in the right
        // margin beside the panels.
        readonly property bool _overflowing: contentHeight > height + 0.5
        Controls2.ScrollBar.vertical: Controls2.ScrollBar {
            id: contentScrollBar
            objectName: "contentScrollBar"
            policy: contentFlick._overflowing ? Controls2.ScrollBar.AlwaysOn : Controls2.ScrollBar.AlwaysOff
            width: 0.9 * _w
            padding: 1
            contentItem: Rectangle {
                implicitWidth: 0.5 * _w
                radius: width / 2
                color: contentScrollBar.pressed || contentScrollBar.hovered ? Theme.controlHover : Qt.rgba(0.22, 0.88, 0.82, 0.55)
            }
        }

        ColumnLayout {
            id: contentColumn
            x: 0.9 * _w
            y: 0.9 * _w
            width: contentFlick.width - 1.8 * _w
            height: Math.max(contentFlick.height - 1.8 * _w, implicitHeight)
            spacing: 0.65 * _w

            WaveCardStrip {
                objectName: "cardStrip"
                Layout.fillWidth: true
                Layout.preferredHeight: 8.8 * _w
                connected: powerAnalys.hidLink.connected
                voltage: powerAnalys._shown.voltage
                current: powerAnalys._shown.current
                capacity: powerAnalys._shown.capacity
                elapsedSec: powerAnalys._shown.timeSec
                pageOpacity: powerAnalys.pageBackgroundOpacity
            }

            WaveMainChart {
                id: mainChart
                objectName: "chartPanel"
                Layout.fillWidth: true
                Layout.fillHeight: true
                // The plot stays readable and above the preview's size on a
                // small window; what does not fit below it scrolls.
                Layout.minimumHeight: 26 * _w
                history: waveHistory
                showVoltage: powerAnalys._showVoltageCurve
                showStandard: powerAnalys._showStandardCurve
                deviceTimeSec: Format.toNumber(powerAnalys._shown.timeSec)
                resizing: powerAnalys.resizingWindow
                pageOpacity: powerAnalys.pageBackgroundOpacity
                // The curves are the samples' main voltage and current.
                voltageChannel: powerAnalys.hidLink.channels.mainInputVoltage
                currentChannel: powerAnalys.hidLink.channels.mainOutputCurrent
            }

            WavePreviewChart {
                id: previewChart
                objectName: "previewPanel"
                Layout.fillWidth: true
                Layout.preferredHeight: 12.2 * _w
                Layout.minimumHeight: 9.2 * _w
                history: waveHistory
                resizing: powerAnalys.resizingWindow
                pageOpacity: powerAnalys.pageBackgroundOpacity
            }

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 2.8 * _w

                WavePanelToggle {
                    objectName: "controlPanelToggle"
                    anchors.centerIn: parent
                    collapsed: powerAnalys._controlPanelCollapsed
                    pageOpacity: powerAnalys.pageBackgroundOpacity
                    onToggled: {
                        powerAnalys._controlPanelCollapsed = !powerAnalys._controlPanelCollapsed
                        powerAnalys.saveViewSetting(SettingsKeys.WaveControlPanelCollapsed,
                                                    powerAnalys._controlPanelCollapsed)
                    }
                }
            }

            WaveControlPanel {
                objectName: "controlPanelWrapper"
                Layout.fillWidth: true
                collapsed: powerAnalys._controlPanelCollapsed
                showVoltage: powerAnalys._showVoltageCurve
                showStandard: powerAnalys._showStandardCurve
                autoScale: waveHistory.autoScale
                rangeIndex: waveHistory.currentRangeIndex
                running: waveHistory.running
                canStep: !waveHistory.running && waveHistory.count > 0
                pageOpacity: powerAnalys.pageBackgroundOpacity
                onVoltageToggled: {
                    powerAnalys._showVoltageCurve = checked
                    powerAnalys.saveViewSetting(SettingsKeys.WaveShowVoltageCurve, checked)
                }
                onStandardToggled: powerAnalys.setShowStandardCurve(checked)
                onAutoScaleToggled: {
                    waveHistory.autoScale = checked
                    powerAnalys.saveViewSetting(SettingsKeys.WaveAutoScaleAxis, checked)
                }
                onRangeChosen: {
                    waveHistory.currentRangeIndex = index
                    powerAnalys.saveViewSetting(SettingsKeys.WaveCurrentRangeIndex, index)
                }
                onPlayPressed: powerAnalys.togglePlayback()
                onStepPressed: powerAnalys.movePausedCursor(delta)
                onClearPressed: powerAnalys.clearSamples()
            }

            WaveArchiveRow {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 10 * _w
                pageOpacity: powerAnalys.pageBackgroundOpacity
                onImportPressed: powerAnalys.openArchiveDialog()
                onArchivePressed: powerAnalys.archiveCurve()
            }

            GenLabel {
                id: archiveStatus
                objectName: "archiveStatus"
                visible: powerAnalys._archiveStatusText !== ""
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 16
                text: powerAnalys._archiveStatusText
                color: Theme.wave.statusLink
                font.underline: true
                MouseArea {
                    objectName: "archiveStatusArea"
                    anchors.fill: parent
                    enabled: powerAnalys._loadedArchivePath !== ""
                    cursorShape: Qt.PointingHandCursor
                    onClicked: powerAnalys.revealPath(powerAnalys._loadedArchivePath)
                }
            }
        }
    }
}
