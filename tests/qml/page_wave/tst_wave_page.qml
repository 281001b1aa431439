import QtQuick 2.15
import QtTest 1.15
import GenToolbox 1.0

// The power wave page as a user meets it: the real page, the real link and
// the simulated instrument, driven with the pointer.
Item {
    id: root
    width: 1500
    height: 1000

    readonly property string simPath: "sim-wave"
    property real simVoltage: 5.0
    property real simCurrent: 0.5
    property real simTime: 120
    property var page: null

    // The instrument measures about ten times a second; without packets the
    // link would call it silent and re-open it.
    Timer {
        interval: 100
        repeat: true
        running: true
        onTriggered: SimScenario.queueMeasurement(root.simPath, {
            mainInputVoltage: root.simVoltage, mainOutputCurrent: root.simCurrent, mainMah: 1.5, mainTimeSec: root.simTime
        })
    }

    SignalSpy {
        id: tickSpy
        signalName: "triggered"
    }

    TestCase {
        id: tc
        name: "WavePage"
        when: windowShown

        readonly property string group: "powerWaveAnalysis"

        function initTestCase() {
            SimScenario.reset()
            SimScenario.addInterface(root.simPath)
            tryVerify(function () { return GenToolbox.hidLink.connected }, 10000, "the simulated instrument opens")
        }

        function init() {
            // An open panel, so its controls can be pressed.
            GenToolbox.genSettings.setValue("controlPanelCollapsed", false, group)
            GenToolbox.genSettings.setValue("autoScaleAxis", false, group)
            GenToolbox.genSettings.setValue("showStandardCurve", false, group)
            GenToolbox.genSettings.setValue("showVoltageCurve", true, group)
            GenToolbox.genSettings.setValue("currentRangeIndex", 3, group)
            root.page = createPage()
            waitForRendering(root.page)
        }

        function cleanup() {
            if (root.page)
                root.page.destroy()
            root.page = null
            if (!GenToolbox.hidLink.connected) {
                SimScenario.replug(root.simPath)
                tryVerify(function () { return GenToolbox.hidLink.connected }, 10000)
            }
        }

        function createPage() {
            var component = Qt.createComponent("qrc:/qml/toolsUI/PoweWaveAnalysis.qml")
            compare(component.status, Component.Ready, component.errorString())
            var p = component.createObject(root, { width: root.width, height: root.height })
            verify(p)
            return p
        }

        function child(name) {
            var c = findChild(root.page, name)
            if (!c)
                c = root.page["_" + name] // series and axes of the charts
            verify(c, "no item " + name)
            return c
        }

        // A history of n samples (voltage 5 + i/1000, current 0.5) without
        // waiting 80 ms for each; sampling is stopped so nothing else arrives.
        function fill(n, voltageOf, currentOf) {
            root.page._samplingTimer.running = false
            var v = []
            var a = []
            for (var i = 0; i < n; ++i) {
                v.push(voltageOf ? voltageOf(i) : 5 + i / 1000)
                a.push(currentOf ? currentOf(i) : 0.5)
            }
            root.page._voltageSamples = v
            root.page._currentSamples = a
            root.page.rebuildSeries()
            root.page.rebuildPreviewSeries()
        }

        function click(name) {
            var item = child(name)
            verify(item.visible, name + " is visible")
            mouseClick(item)
        }

        function tr(text, chinese) { return qsTranslate("PoweWaveAnalysis", text, chinese) }

        // --- sampling ----------------------------------------------------

        function test_samplesOnlyWhileConnected() {
            var p = root.page
            tryVerify(function () { return p._voltageSamples.length >= 3 }, 3000)
            compare(p._voltageSamples[0], root.simVoltage)
            compare(p._currentSamples[0], root.simCurrent)
            verify(p._sampleSerial >= 3)

            verify(SimScenario.unplug(root.simPath))
            tryVerify(function () { return !GenToolbox.hidLink.connected }, 5000)
            var before = p._voltageSamples.slice()
            tickSpy.clear()
            tickSpy.target = p._samplingTimer
            for (var t = 0; t < 5; ++t)
                tickSpy.wait(1000)
            compare(p._voltageSamples.length, before.length, "no samples while disconnected")
            compare(child("statusCard").valueText, tr("Not Connected", "未连接"))

            root.simVoltage = 9.0
            verify(SimScenario.replug(root.simPath))
            tryVerify(function () { return GenToolbox.hidLink.connected }, 10000)
            tryVerify(function () { return p._voltageSamples.length > before.length + 2 }, 3000)
            // The same history goes on: nothing lost, no gap marker.
            compare(p._voltageSamples.slice(0, before.length), before)
            compare(p._voltageSamples.length, p._currentSamples.length)
            tryVerify(function () { return p._voltageSamples[p._voltageSamples.length - 1] === 9 }, 3000)
            compare(child("statusCard").valueText, tr("Connected", "已连接"))
            root.simVoltage = 5.0
        }

        // The preview is redrawn on every fifth sample, not on each: what it
        // shows grows by five samples from one refresh to the next.
        function test_previewFollowsEveryFifthSample() {
            var preview = child("previewVoltageSeries")
            var shown = []
            var refreshed = function () { shown.push(preview.count) }
            preview.pointsReplaced.connect(refreshed)
            tryVerify(function () { return shown.length >= 4 }, 30000, "the preview refreshes while sampling")
            preview.pointsReplaced.disconnect(refreshed)
            for (var i = 0; i < shown.length; ++i) {
                compare(shown[i] % 5, 0, JSON.stringify(shown))
                if (i > 0)
                    compare(shown[i] - shown[i - 1], 5, JSON.stringify(shown))
            }
        }

        function test_cardsShowTheLiveValues() {
            root.simVoltage = 5.125
            root.simCurrent = 1.5
            root.simTime = 3725
            tryCompare(child("voltageCard"), "valueText", "5.125 V")
            compare(child("currentCard").valueText, "1.500 A")
            compare(child("capacityCard").valueText, "1.500 mAh")
            tryCompare(child("timeCard"), "valueText", "01:02:05")
            root.simVoltage = 5.0
            root.simCurrent = 0.5
            root.simTime = 120
        }

        function test_trimAtThe3001stSample_data() {
            return [
                { tag: "paused near the end", start: 2900, expectedStart: 2600 },
                { tag: "paused near the start", start: 100, expectedStart: 0 }
            ]
        }
        function test_trimAtThe3001stSample(data) {
            var p = root.page
            fill(3000, function (i) { return i })
            p._chartRunning = false
            p._viewStartIndex = data.start
            p._takeSample()
            compare(p._voltageSamples.length, 2701)
            compare(p._currentSamples.length, 2701)
            compare(p._voltageSamples[0], 300)
            compare(p._voltageSamples[2700], root.simVoltage)
            compare(p._viewStartIndex, data.expectedStart)
        }

        // --- axes --------------------------------------------------------

        function test_autoScale_data() {
            return [
                { tag: "4.5 to 5.2 V, 0.7 A", low: 4.5, high: 5.2, current: 0.7, vmax: 7, amax: 0.7 },
                { tag: "9.2 V, 0.71 A", low: 4.5, high: 9.2, current: 0.71, vmax: 10, amax: 1.4 },
                { tag: "7.5 A", low: 4.5, high: 5.2, current: 7.5, vmax: 7, amax: 7 }
            ]
        }
        function test_autoScale(data) {
            var p = root.page
            fill(60, function (i) { return i === 30 ? data.high : data.low }, function (i) { return i === 10 ? data.current : 0.1 })
            compare(child("voltageAxis").max, 6)
            compare(child("currentAxis").max, 7)
            verify(child("currentRangeBox").visible)
            click("autoScaleSwitch")
            compare(p._autoScaleAxis, true)
            compare(GenToolbox.genSettings.bValue("autoScaleAxis", false, group), true)
            compare(child("voltageAxis").min, 0)
            compare(child("voltageAxis").max, data.vmax)
            fuzzyCompare(child("currentAxis").max, data.amax, 1e-9)
            // The preview takes the main chart's ranges.
            p.rebuildPreviewSeries()
            compare(child("previewVoltageAxis").max, data.vmax)
            // The range picked for the data is not stored, and the box is gone.
            compare(GenToolbox.genSettings.iValue("currentRangeIndex", -1, group), 3)
            verify(!child("currentRangeBox").visible)
            verify(!child("currentRangeLabel").visible)
        }

        function test_currentRangeChosenAndStored() {
            var p = root.page
            fill(60)
            var box = child("currentRangeBox")
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Return)
            tryCompare(box.popup, "visible", false)
            compare(p._currentRangeIndex, 1)
            compare(child("currentAxis").max, 1.4)
            compare(GenToolbox.genSettings.iValue("currentRangeIndex", -1, group), 1)
        }

        function test_storedRangeClamped_data() {
            return [
                { tag: "above", stored: 9, index: 3, max: 7 },
                { tag: "below", stored: -2, index: 0, max: 0.7 }
            ]
        }
        function test_storedRangeClamped(data) {
            GenToolbox.genSettings.setValue("currentRangeIndex", data.stored, group)
            var p = createPage()
            compare(p._currentRangeIndex, data.index)
            compare(p._currentAxisMax, data.max)
            p.destroy()
        }

        // --- switches and panel -------------------------------------------

        function test_curveSwitchesAreStored() {
            var p = root.page
            var voltage = child("voltageSeries")
            var standard = child("standardSeries")
            verify(voltage.visible)
            verify(!standard.visible)
            click("voltageSwitch")
            verify(!voltage.visible)
            compare(GenToolbox.genSettings.bValue("showVoltageCurve", true, group), false)
            click("standardSwitch")
            verify(standard.visible)
            compare(GenToolbox.genSettings.bValue("showStandardCurve", false, group), true)
            compare(standard.count, 60)
            // A new page starts with what was stored.
            var again = createPage()
            compare(again._showVoltageCurve, false)
            compare(again._showStandardCurve, true)
            again.destroy()
        }

        function test_panelToggle() {
            var p = root.page
            var wrapper = child("controlPanelWrapper")
            compare(p._controlPanelCollapsed, false)
            tryVerify(function () { return wrapper.height > 0 })
            compare(child("controlPanelToggleText").text, qsTranslate("PoweWaveAnalysis", "Hide", "隐藏"))
            mouseClick(child("controlPanelToggle"))
            compare(p._controlPanelCollapsed, true)
            compare(GenToolbox.genSettings.bValue("controlPanelCollapsed", false, group), true)
            tryVerify(function () { return !wrapper.visible })
            verify(!child("clearBtn").visible)
            compare(child("controlPanelToggleText").text, qsTranslate("PoweWaveAnalysis", "Show", "显示"))
            mouseClick(child("controlPanelToggle"))
            compare(GenToolbox.genSettings.bValue("controlPanelCollapsed", true, group), false)
            tryVerify(function () { return wrapper.height > 0 })
        }

        // --- playback ----------------------------------------------------

        function test_pauseStepAndClear() {
            var p = root.page
            fill(200)
            compare(p._viewStartIndex, 140)
            verify(!child("leftBtn").enabled)
            click("oprationBtn")
            compare(p._chartRunning, false)
            compare(child("oprationBtn").text, tr("Play", "继续"))
            // The cursor sits on the last visible sample.
            compare(p._hoverActive, true)
            compare(p._hoverSampleIndex, 199)
            verify(child("hoverTip").visible)
            verify(child("leftBtn").enabled && child("rightBtn").enabled)

            click("leftBtn")
            compare(p._viewStartIndex, 120)
            compare(p._hoverSampleIndex, 150)
            for (var i = 0; i < 8; ++i)
                click("leftBtn")
            compare(p._viewStartIndex, 0, "clamped at the start")
            compare(child("voltageSeries").at(0).x, 0)
            for (i = 0; i < 9; ++i)
                click("rightBtn")
            compare(p._viewStartIndex, p.maxViewStart(), "clamped at the end")
            compare(p._viewStartIndex, 140)

            click("clearBtn")
            compare(p._voltageSamples.length, 0)
            compare(p._currentSamples.length, 0)
            compare(child("voltageSeries").count, 0)
            compare(child("currentSeries").count, 0)
            compare(child("previewVoltageSeries").count, 0)
            compare(p._viewStartIndex, 0)
            compare(p._sampleSerial, 0)
            verify(!p._hoverActive)
            verify(!child("leftBtn").enabled)
            verify(!child("rightBtn").enabled)
            compare(p._chartRunning, false, "clearing keeps the pause")

            click("oprationBtn")
            compare(p._chartRunning, true)
            compare(child("oprationBtn").text, tr("Pause", "暂停"))
        }

        // --- navigation ----------------------------------------------------

        function test_zoomWithTheWheel() {
            var p = root.page
            var area = child("chartMouseArea")
            fill(0)
            mouseWheel(area, area.width / 2, area.height / 2, 0, 120)
            compare(p._viewSampleCount, 60, "nothing to zoom without samples")
            compare(p._chartRunning, true)
            fill(500)
            var steps = []
            for (var i = 0; i < 8; ++i) {
                mouseWheel(area, area.width / 2, area.height / 2, 0, 120)
                steps.push(p._viewSampleCount)
            }
            compare(steps, [49, 40, 33, 27, 22, 18, 15, 15])
            compare(p._chartRunning, false)
            compare(child("voltageSeries").count, 15)
            verify(p._hoverActive)
            for (i = 0; i < 6; ++i)
                mouseWheel(area, area.width / 2, area.height / 2, 0, -120)
            compare(p._viewSampleCount, 49)
            compare(p._chartRunning, false)
            mouseWheel(area, area.width / 2, area.height / 2, 0, -120)
            compare(p._viewSampleCount, 60)
            compare(p._chartRunning, true, "zooming fully out resumes running")
            compare(p._viewStartIndex, 440)
        }

        function test_dragNeedsMoreSamplesThanTheView() {
            var p = root.page
            var area = child("chartMouseArea")
            fill(30)
            mousePress(area, 400, 200)
            mouseMove(area, 600, 200)
            mouseRelease(area, 600, 200)
            compare(p._chartRunning, true, "no drag, no pause")
            compare(p._draggingChart, false)

            fill(500)
            var plot = child("chartView").plotArea
            mousePress(area, 400, 200)
            verify(p._draggingChart)
            compare(p._chartRunning, false)
            // A tenth of the plot to the right: six samples older.
            mouseMove(area, 400 + plot.width / 10, 200)
            compare(p._viewStartIndex, 434)
            compare(child("voltageSeries").at(0).x, 434)
            mouseRelease(area, 400 + plot.width / 10, 200)
            compare(p._draggingChart, false)
            compare(p._lastDragViewIndex, -1)
        }

        function test_previewHoverMovesTheView() {
            var p = root.page
            fill(1000)
            var preview = child("previewChart")
            var area = child("previewMouseArea")
            var plot = preview.plotArea
            // Moving over the preview without pressing.
            mouseMove(area, plot.x + plot.width / 4, plot.y + plot.height / 2)
            compare(p._chartRunning, false)
            var centre = Math.round(0.25 * 999)
            compare(p._viewStartIndex, centre - 30)
            // The band follows: its left edge sits a quarter of the free run in.
            var band = child("previewRange")
            verify(band.visible)
            fuzzyCompare(band.width, plot.width * 60 / 1000, 0.5)
            fuzzyCompare(band.x, plot.x + (plot.width - band.width) * (centre - 30) / 940, 0.5)
            mousePress(area, plot.x + plot.width, plot.y + 2)
            compare(p._viewStartIndex, 940)
            mouseRelease(area, plot.x + plot.width, plot.y + 2)
        }

        function test_oneSampleTimeLabels() {
            var p = root.page
            fill(1)
            compare(p._mainTimeTicks.length, 6)
            compare(child("mainTimeLabel0").text, "00:00:00")
            compare(child("mainTimeLabel5").text, "00:00:04")
            compare(p._previewTimeTicks.length, 0)
            compare(findChild(p, "previewTimeLabel0"), null)
            // The labels sit under the plot, inside its width.
            var plot = child("chartView").plotArea
            var last = child("mainTimeLabel5")
            verify(last.y > plot.y + plot.height)
            verify(last.x + last.width <= plot.x + plot.width + 0.5)
            fill(100)
            verify(p._previewTimeTicks.length >= 3)
            compare(p._previewTimeTicks[p._previewTimeTicks.length - 1].label, "00:00:07")
        }

        function test_hoverTipStaysInside_data() {
            return [
                { tag: "right edge", fx: 0.99, fy: 0.3 },
                { tag: "bottom edge", fx: 0.3, fy: 0.99 },
                { tag: "corner", fx: 0.995, fy: 0.995 }
            ]
        }
        function test_hoverTipStaysInside(data) {
            var p = root.page
            fill(200, function (i) { return 5 }, function (i) { return i / 100 })
            click("oprationBtn")
            var chart = child("chartView")
            var area = child("chartMouseArea")
            var plot = chart.plotArea
            var x = plot.x + plot.width * data.fx
            var y = plot.y + plot.height * data.fy
            mouseMove(area, x - 20, y - 20) // enters the chart
            mouseMove(area, x, y)
            var tip = child("hoverTip")
            verify(tip.visible)
            verify(tip.x + tip.width <= chart.width - 8, "tip right edge " + (tip.x + tip.width))
            verify(tip.y + tip.height <= chart.height - 8, "tip bottom edge " + (tip.y + tip.height))
            verify(tip.x >= 8 && tip.y >= 8)
            // The cursor reads the sample under the pointer.
            var index = p._hoverSampleIndex
            compare(index, 140 + Math.round(data.fx * 59))
            compare(child("hoverIndexText").text, tr("Index: ", "位置:") + index)
            compare(child("hoverCurrentText").text, tr("Current: ", "电流:") + (index / 100).toFixed(3) + " A")
            compare(child("hoverVoltageText").text, tr("Voltage: ", "电压:") + "5.000 V")
            var dot = child("hoverCurrentDot")
            verify(dot.visible)
            fuzzyCompare(dot.x + dot.width / 2, p._hoverChartX, 0.01)
            // Leaving the chart turns the read-out off.
            mouseMove(root, 2, root.height - 2)
            verify(!tip.visible)
        }

        // --- resize ------------------------------------------------------

        function test_noRebuildWhileResizing() {
            var p = root.page
            fill(50)
            var panel = child("chartPanel")
            var chart = child("chartView")
            p.resizingWindow = true
            compare(p._frozenMainChartWidth, panel.width)
            compare(p._frozenPreviewHeight, child("previewPanel").height)
            verify(!chart.antialiasing)
            p._takeSample()
            compare(p._voltageSamples.length, 51, "still recorded")
            compare(child("voltageSeries").count, 50, "not drawn")
            verify(p._pendingResizeRebuild)
            p.width = root.width - 200
            // The chart keeps its size and is stretched by a scale transform.
            compare(chart.width, p._frozenMainChartWidth)
            verify(chart.width > panel.width)
            p.resizingWindow = false
            compare(p._frozenMainChartWidth, 0)
            tryCompare(p, "_pendingResizeRebuild", false)
            compare(child("voltageSeries").count, 51)
            compare(chart.width, panel.width)
            verify(chart.antialiasing)
        }

        // --- archive -----------------------------------------------------

        function test_archiveThenImportRoundTrip() {
            var p = root.page
            fill(90, function (i) { return 4 + i / 100 }, function (i) { return 0.25 })
            click("archiveBtn")
            var path = p._loadedArchivePath
            verify(path !== "")
            verify(SimScenario.fileExists(path))
            compare(p._archiveStatusText, tr("Saved: ", "已保存:") + path)
            var status = child("archiveStatus")
            verify(status.visible)
            compare(status.text, p._archiveStatusText)
            // The status reveals the file.
            var revealed = []
            p._revealPath = function (f) { revealed.push(f); return true }
            mouseClick(status)
            compare(revealed, [path])

            click("clearBtn")
            compare(p._standardSamples.length, 60)
            click("importBtn")
            var dialog = p._archiveFileDialog
            tryCompare(dialog, "visible", true)
            dialog.currentFile = "file://" + path
            dialog.accept()
            tryCompare(dialog, "visible", false)
            compare(p._archiveStatusText, tr("Imported: ", "已导入:") + path)
            compare(p._standardSamples.length, 90)
            fuzzyCompare(p._standardSamples[89], 4.89, 1e-6)
            compare(p._showStandardCurve, true)
            compare(GenToolbox.genSettings.bValue("showStandardCurve", true, group), false, "not stored")
            var standard = child("standardSeries")
            verify(standard.visible)
            // Cut to the view width, from the view's left edge.
            compare(standard.count, 60)
            fuzzyCompare(standard.at(59).y, 4.59, 1e-6)

            // New samples do not replace the imported curve ...
            fill(10)
            compare(p._standardSamples.length, 90)
            compare(standard.count, 60)
            // ... the standard switch off and on does.
            click("standardSwitch")
            click("standardSwitch")
            compare(p._standardSamples.length, 60)
            fuzzyCompare(p._standardSamples[0], 4.6, 1e-9)
        }

        function test_importOfABrokenFile_data() {
            return [
                { tag: "not JSON", text: "{ voltage_samples: [1, 2" },
                { tag: "a JSON array", text: "[1, 2, 3]" },
                { tag: "no voltage samples", text: "{\"current_samples\": [0.5]}" },
                { tag: "empty voltage samples", text: "{\"voltage_samples\": []}" },
                { tag: "missing file", text: null }
            ]
        }
        function test_importOfABrokenFile(data) {
            var p = root.page
            var folder = String(p._archiveFileDialog.folder).replace("file://", "")
            var path = folder + "/broken_" + data.tag.replace(/ /g, "_") + ".json"
            if (data.text !== null)
                verify(SimScenario.writeTextFile(path, data.text))
            var before = p._standardSamples.slice()
            p._loadedArchivePath = "/some/earlier.json"
            verify(!p.importCurveArchive("file://" + path))
            compare(p._archiveStatusText, tr("Import failed", "导入失败"))
            compare(p._standardSamples, before)
            compare(p._showStandardCurve, false)
            compare(p._loadedArchivePath, "/some/earlier.json")
        }

        // --- drawing -----------------------------------------------------

        // The curves reach the screen: red current pixels in the plot.
        function test_curvesAreDrawn() {
            var p = root.page
            fill(60, function (i) { return 1 }, function (i) { return 3.5 })
            var chart = child("chartView")
            var plot = chart.plotArea
            var origin = chart.mapToItem(p, plot.x, plot.y)
            var y = Math.round(origin.y + plot.height / 2)
            var redPixels = function () {
                var image = grabImage(p)
                var red = 0
                for (var dy = -4; dy <= 4; ++dy) {
                    for (var x = Math.round(origin.x) + 2; x < origin.x + plot.width - 2; x += 3) {
                        var c = image.pixel(x, y + dy)
                        if (c.r > 0.8 && c.g < 0.45 && c.b < 0.45)
                            ++red
                    }
                }
                return red
            }
            // The chart renders its scene a frame or more after the change.
            tryVerify(function () { return redPixels() > 50 }, 10000, "current curve pixels in the plot")
        }
    }
}
