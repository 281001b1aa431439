import QtQuick 2.15
import QtTest 1.15
import "../../qml_support"
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import "../../qml_support/layoutCheck.js" as Layout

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
    property bool sending: true

    // The instrument measures about ten times a second; without packets the
    // link would call it silent and re-open it.
    Timer {
        interval: 100
        repeat: true
        running: root.sending
        onTriggered: SimScenario.queueMeasurement(root.simPath, {
            mainInputVoltage: root.simVoltage, mainOutputCurrent: root.simCurrent, mainMah: 1.5, mainTimeSec: root.simTime
        })
    }

    SignalSpy {
        id: tickSpy
        signalName: "triggered"
    }
    SignalSpy {
        id: packetSpy
        target: GenToolbox.hidLink
        signalName: "measurementChanged"
    }

    ShownTestCase {
        id: tc
        name: "WavePage"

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
            root.sending = true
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
            verify(c, "no item " + name)
            return c
        }

        // A history of n samples (voltage 5 + i/1000, current 0.5) without
        // waiting 80 ms for each; sampling is stopped so nothing else arrives.
        function fill(n, voltageOf, currentOf) {
            root.page.sampling = false
            var v = []
            var a = []
            for (var i = 0; i < n; ++i) {
                v.push(voltageOf ? voltageOf(i) : 5 + i / 1000)
                a.push(currentOf ? currentOf(i) : 0.5)
            }
            root.page.history.clear()
            root.page.history.appendSamples(v, a)
        }

        // A tick by hand, after a packet (a tick takes a sample only from
        // a packet that came).
        function sampleAfterPacket() {
            packetSpy.clear()
            packetSpy.wait(3000)
            root.page.takeSample()
        }

        function click(name) {
            var item = child(name)
            verify(item.visible, name + " is visible")
            mouseClick(item)
        }

        function tr(text, chinese) { return qsTranslate("PoweWaveAnalysis", text, chinese) }

        // --- sampling ----------------------------------------------------

        function test_samplesOnlyWhileConnected() {
            var h = root.page.history
            tryVerify(function () { return h.count >= 3 }, 3000)
            compare(h.voltageAt(0), root.simVoltage)
            compare(h.currentAt(0), root.simCurrent)
            verify(h.sampleSerial >= 3)

            verify(SimScenario.unplug(root.simPath))
            tryVerify(function () { return !GenToolbox.hidLink.connected }, 5000)
            var before = h.count
            var first = h.voltageAt(0)
            tickSpy.clear()
            tickSpy.target = child("samplingTimer")
            for (var t = 0; t < 5; ++t)
                tickSpy.wait(5000)
            compare(h.count, before, "no samples while disconnected")
            compare(child("statusCard").valueText, tr("Not Connected", "未连接"))

            root.simVoltage = 9.0
            verify(SimScenario.replug(root.simPath))
            tryVerify(function () { return GenToolbox.hidLink.connected }, 10000)
            tryVerify(function () { return h.count > before + 2 }, 3000)
            // The same history goes on: nothing lost, no gap marker.
            compare(h.voltageAt(0), first)
            tryVerify(function () { return h.voltageAt(h.count - 1) === 9 }, 3000)
            compare(child("statusCard").valueText, tr("Connected", "已连接"))
            root.simVoltage = 5.0
        }

        // An instrument that stays connected and sends nothing: the ticks
        // after its last packet take that one again, up to quietTicks of
        // them, then nothing is added and neither chart is drawn again
        // until the next packet.
        function test_silentInstrumentAddsNothing() {
            var h = root.page.history
            var chart = child("chartView")
            var preview = child("previewChart")
            tryVerify(function () { return h.count >= 3 }, 3000)
            // The instrument falls silent at a packet (one still on its way
            // counts as the last instead).
            var atLastPacket = -1
            var onPacket = function () {
                atLastPacket = h.count
                root.sending = false
            }
            GenToolbox.hidLink.measurementChanged.connect(onPacket)
            tryVerify(function () { return !root.sending }, 3000)
            tickSpy.clear()
            tickSpy.target = child("samplingTimer")
            for (var t = 0; t < root.page.quietTicks + 3; ++t)
                tickSpy.wait(1000)
            GenToolbox.hidLink.measurementChanged.disconnect(onPacket)
            compare(h.count - atLastPacket, root.page.quietTicks, "the last packet taken again for quietTicks ticks")
            waitForRendering(chart)
            var count = h.count
            var builds = [chart.curveBuilds, preview.curveBuilds]
            tickSpy.clear()
            for (t = 0; t < 6; ++t)
                tickSpy.wait(1000)
            waitForRendering(chart)
            compare(h.count, count, "nothing added while silent")
            compare([chart.curveBuilds, preview.curveBuilds], builds, "nothing drawn while silent")
            compare(GenToolbox.hidLink.connected, true)

            root.sending = true
            tryVerify(function () { return h.count > count + 2 }, 5000, "sampling resumes with the packets")
        }

        // The preview is redrawn on every fifth sample, not on each: what it
        // shows grows by five samples from one refresh to the next.
        function test_previewFollowsEveryFifthSample() {
            // Fewer samples than pixels: the preview draws one point each.
            var preview = child("previewVoltageCurve")
            var shown = []
            var refreshed = function () { shown.push(preview.pointCount) }
            preview.pointCountChanged.connect(refreshed)
            tryVerify(function () { return shown.length >= 4 }, 30000, "the preview refreshes while sampling")
            preview.pointCountChanged.disconnect(refreshed)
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
            var h = root.page.history
            fill(3000, function (i) { return i })
            h.centerOn((data.start + 30) / 2999)
            compare(h.viewStart, data.start)
            sampleAfterPacket()
            compare(h.count, 2701)
            compare(h.voltageAt(0), 300)
            compare(h.voltageAt(2700), root.simVoltage)
            compare(h.viewStart, data.expectedStart)
            compare(child("chartView").xMin, data.expectedStart)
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
            fill(60, function (i) { return i === 30 ? data.high : data.low }, function (i) { return i === 10 ? data.current : 0.1 })
            var chart = child("chartView")
            compare(chart.leftMax, 6)
            compare(chart.rightMax, 7)
            verify(child("currentRangeBox").visible)
            click("autoScaleSwitch")
            compare(child("controlPanelWrapper").autoScale, true)
            compare(GenToolbox.genSettings.bValue("autoScaleAxis", false, group), true)
            compare(chart.leftMin, 0)
            compare(chart.leftMax, data.vmax)
            fuzzyCompare(chart.rightMax, data.amax, 1e-9)
            // The preview takes the main chart's ranges.
            compare(child("previewChart").leftMax, data.vmax)
            // The range picked for the data is not stored, and the box is gone.
            compare(GenToolbox.genSettings.iValue("currentRangeIndex", -1, group), 3)
            verify(!child("currentRangeBox").visible)
            verify(!child("currentRangeLabel").visible)
        }

        function test_currentRangeChosenAndStored() {
            fill(60)
            var box = child("currentRangeBox")
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Return)
            tryCompare(box.popup, "visible", false)
            compare(child("controlPanelWrapper").rangeIndex, 1)
            compare(child("chartView").rightMax, 1.4)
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
            compare(findChild(p, "controlPanelWrapper").rangeIndex, data.index)
            fuzzyCompare(findChild(p, "chartView").rightMax, data.max, 1e-9)
            p.destroy()
        }

        // A curve above the fixed 0-6 V axis: a mark at the plot's top edge
        // with the value while it is there, gone when the curve comes back.
        function test_offScaleMark() {
            fill(60, function (i) { return 5 })
            var mark = child("voltageOffScaleMark")
            verify(!mark.visible)
            root.page.history.append(9, 0.5)
            verify(mark.visible)
            compare(findChild(mark, "markText").text, "9.0 V")
            compare(mark.direction, 1)
            var chart = child("chartView")
            var plot = chart.plotArea
            var top = mark.mapToItem(chart, 0, 0)
            verify(top.y >= plot.y && top.y < plot.y + plot.height / 4, "at the top edge: " + top.y)
            verify(top.x >= plot.x && top.x + mark.width <= plot.x + plot.width / 2, "on the voltage side: " + top.x)
            // The current curve above its range: its own mark, on its side.
            var currentMark = child("currentOffScaleMark")
            verify(!currentMark.visible)
            root.page.history.append(9, 8)
            verify(currentMark.visible)
            compare(findChild(currentMark, "markText").text, "8.00 A")
            verify(currentMark.mapToItem(chart, 0, 0).x > plot.x + plot.width / 2)
            // The mark is drawn: its border and text in the voltage colour.
            var image = grabImage(root.page)
            var corner = mark.mapToItem(root.page, 0, 0)
            var lit = 0
            for (var y = Math.round(corner.y); y < corner.y + mark.height; ++y)
                for (var x = Math.round(corner.x); x < corner.x + mark.width; ++x) {
                    var c = image.pixel(x, y)
                    if (c.g > 0.7 && c.b > 0.55 && c.r < 0.4)
                        ++lit
                }
            verify(lit > 20, "voltage-coloured pixels in the mark: " + lit)
            root.page.history.append(5, 0.5)
            verify(!mark.visible)
            verify(!currentMark.visible)
            // With the voltage curve hidden there is nothing to mark.
            root.page.history.append(12, 0.5)
            verify(mark.visible)
            click("voltageSwitch")
            verify(!mark.visible)
            click("voltageSwitch")
        }

        // --- switches and panel -------------------------------------------

        function test_curveSwitchesAreStored() {
            fill(60)
            var voltage = child("voltageCurve")
            var standard = child("standardCurve")
            verify(voltage.visible)
            verify(!standard.visible)
            click("voltageSwitch")
            verify(!voltage.visible)
            compare(GenToolbox.genSettings.bValue("showVoltageCurve", true, group), false)
            click("standardSwitch")
            verify(standard.visible)
            compare(GenToolbox.genSettings.bValue("showStandardCurve", false, group), true)
            tryCompare(standard, "pointCount", 60)
            // A new page starts with what was stored.
            var again = createPage()
            compare(findChild(again, "controlPanelWrapper").showVoltage, false)
            compare(findChild(again, "standardCurve").visible, true)
            again.destroy()
        }

        function test_panelToggle() {
            var wrapper = child("controlPanelWrapper")
            var toggle = child("controlPanelToggle")
            compare(toggle.collapsed, false)
            tryVerify(function () { return wrapper.height > 0 })
            compare(child("controlPanelToggleText").text, qsTranslate("PoweWaveAnalysis", "Hide", "隐藏"))
            mouseClick(toggle)
            compare(toggle.collapsed, true)
            compare(GenToolbox.genSettings.bValue("controlPanelCollapsed", false, group), true)
            tryVerify(function () { return !wrapper.visible })
            verify(!child("clearBtn").visible)
            compare(child("controlPanelToggleText").text, qsTranslate("PoweWaveAnalysis", "Show", "显示"))
            mouseClick(toggle)
            compare(GenToolbox.genSettings.bValue("controlPanelCollapsed", true, group), false)
            tryVerify(function () { return wrapper.height > 0 })
        }

        // --- a small window ---------------------------------------------

        // The page area of a 900 x 620 window (title bar, menu and frame
        // taken off), in both languages: the plot keeps a usable height
        // above the preview's, the rest scrolls with a bar the user sees
        // and drags, and no text or control is cut.
        function test_compactWindowFits_data() {
            return [
                { tag: "Chinese", language: 0, pause: "暂停", play: "继续", clear: "清除" },
                { tag: "English", language: 1, pause: "Pause", play: "Play", clear: "Clear" },
            ]
        }
        function test_compactWindowFits(data) {
            GenApp.setLanguage(data.language)
            try {
                root.page.width = 800
                root.page.height = 540
                waitForRendering(root.page)
                var unit = ScreenTools.defaultFontPixelWidth
                var chart = child("chartPanel")
                var preview = child("previewPanel")
                var flick = child("contentFlick")
                tryVerify(function () { return child("controlPanelWrapper").height > 10 * unit })
                verify(chart.height >= 26 * unit - 0.5, "plot " + chart.height)
                verify(chart.height > preview.height, "plot " + chart.height + ", preview " + preview.height)
                compare(child("oprationBtn").text, root.page.history.running ? data.pause : data.play)
                compare(child("clearBtn").text, data.clear)
                // (The panel's height follows its content with a short
                // animation, which takes as many frames as it needs: on a
                // loaded machine that is seconds.)
                var cut = []
                for (var i = 0; i < 200; ++i) {
                    cut = Layout.cutItems(root.page)
                    if (cut.length === 0)
                        break
                    wait(50)
                }
                verify(cut.length === 0, cut.join("; "))
                // The buttons grew to their texts.
                verify(child("oprationBtn").width >= child("oprationBtn").fittingWidth)
                verify(child("clearBtn").width >= child("clearBtn").fittingWidth)

                verify(flick.contentHeight > flick.height + 1)
                var bar = child("contentScrollBar")
                verify(bar.visible && bar.size < 1, "the bar is shown")
                verify(bar.width >= 0.8 * unit && bar.height > flick.height / 2)
                var handle = bar.contentItem
                var centre = handle.mapToItem(root.page, handle.width / 2, handle.height / 2)
                var pixel = grabImage(root.page).pixel(centre.x, centre.y)
                verify(pixel.g > pixel.r + 0.2, "the bar is drawn: " + pixel)
                // Nothing lies under the bar.
                var column = child("controlPanelWrapper")
                verify(column.mapToItem(root.page, column.width, 0).x <= bar.mapToItem(root.page, 0, 0).x + 0.5)

                // The user drags it down and reaches the panel's last controls.
                var range = child("currentRangeBox")
                var legend = findLegend(data.language === 0 ? "输出电流" : "Output Current")
                verify(range.mapToItem(flick, 0, range.height).y > flick.height, "the range box starts below")
                mouseDrag(bar, bar.width / 2, handle.y + 4, 0, bar.height)
                tryVerify(function () { return range.mapToItem(flick, 0, range.height).y <= flick.height + 0.5 }, 2000)
                verify(legend.mapToItem(flick, 0, legend.height).y <= flick.height + 0.5)
                mouseClick(range)
                tryVerify(function () { return range.popup.opened })
                keyClick(Qt.Key_Escape)
            } finally {
                GenApp.setLanguage(0)
            }
        }

        function findLegend(text) {
            var found = null
            function walk(item) {
                if (found)
                    return
                if (item.text === text && item.contentWidth !== undefined)
                    found = item
                for (var i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(child("legendControls"))
            verify(found, "no legend " + text)
            return found
        }

        // At the default size all of it fits and no bar is shown.
        function test_largeWindowShowsNoScrollBar() {
            root.page.width = 1820
            root.page.height = 980
            waitForRendering(root.page)
            tryVerify(function () { return child("controlPanelWrapper").height > 0 })
            var flick = child("contentFlick")
            tryVerify(function () { return flick.contentHeight <= flick.height + 0.5 })
            compare(child("contentScrollBar").visible, false)
            var cut = Layout.cutItems(root.page)
            verify(cut.length === 0, cut.join("; "))
        }

        // --- playback ----------------------------------------------------

        function test_pauseStepAndClear() {
            var h = root.page.history
            var chart = child("chartView")
            fill(200)
            compare(chart.xMin, 140)
            verify(!child("leftBtn").enabled)
            click("oprationBtn")
            compare(h.running, false)
            compare(child("oprationBtn").text, tr("Play", "继续"))
            // The cursor sits on the last visible sample.
            verify(child("hoverTip").visible)
            compare(child("hoverIndexText").text, tr("Index: ", "位置:") + 199)
            verify(child("leftBtn").enabled && child("rightBtn").enabled)

            click("leftBtn")
            compare(chart.xMin, 120)
            compare(child("hoverIndexText").text, tr("Index: ", "位置:") + 150)
            for (var i = 0; i < 8; ++i)
                click("leftBtn")
            compare(chart.xMin, 0, "clamped at the start")
            for (i = 0; i < 9; ++i)
                click("rightBtn")
            compare(chart.xMin, 140, "clamped at the end")

            click("clearBtn")
            compare(h.count, 0)
            tryCompare(child("voltageCurve"), "pointCount", 0)
            tryCompare(child("currentCurve"), "pointCount", 0)
            tryCompare(child("previewVoltageCurve"), "pointCount", 0)
            compare(chart.xMin, 0)
            compare(h.sampleSerial, 0)
            verify(!child("hoverTip").visible)
            verify(!child("leftBtn").enabled)
            verify(!child("rightBtn").enabled)
            compare(h.running, false, "clearing keeps the pause")

            click("oprationBtn")
            compare(h.running, true)
            compare(child("oprationBtn").text, tr("Pause", "暂停"))
        }

        // --- navigation ----------------------------------------------------

        function test_zoomWithTheWheel() {
            var h = root.page.history
            var chart = child("chartView")
            var area = child("chartMouseArea")
            fill(0)
            mouseWheel(area, area.width / 2, area.height / 2, 0, 120)
            compare(h.viewCount, 60, "nothing to zoom without samples")
            compare(h.running, true)
            fill(500)
            var steps = []
            for (var i = 0; i < 8; ++i) {
                mouseWheel(area, area.width / 2, area.height / 2, 0, 120)
                steps.push(chart.xMax - chart.xMin + 1)
            }
            compare(steps, [49, 40, 33, 27, 22, 18, 15, 15])
            compare(h.running, false)
            tryCompare(child("voltageCurve"), "pointCount", 15)
            verify(child("hoverTip").visible)
            for (i = 0; i < 6; ++i)
                mouseWheel(area, area.width / 2, area.height / 2, 0, -120)
            compare(h.viewCount, 49)
            compare(h.running, false)
            mouseWheel(area, area.width / 2, area.height / 2, 0, -120)
            compare(h.viewCount, 60)
            compare(h.running, true, "zooming fully out resumes running")
            compare(chart.xMin, 440)
        }

        function test_dragNeedsMoreSamplesThanTheView() {
            var h = root.page.history
            var chart = child("chartView")
            var area = child("chartMouseArea")
            fill(30)
            mousePress(area, 400, 200)
            mouseMove(area, 600, 200)
            mouseRelease(area, 600, 200)
            compare(h.running, true, "no drag, no pause")
            compare(h.dragging, false)

            fill(500)
            var plot = chart.plotArea
            mousePress(area, 400, 200)
            verify(h.dragging)
            compare(h.running, false)
            // A tenth of the plot to the right: six samples older.
            mouseMove(area, 400 + plot.width / 10, 200)
            compare(chart.xMin, 434)
            mouseRelease(area, 400 + plot.width / 10, 200)
            compare(h.dragging, false)
        }

        function test_previewHoverMovesTheView() {
            var h = root.page.history
            fill(1000)
            var preview = child("previewChart")
            var area = child("previewMouseArea")
            var plot = preview.plotArea
            // Moving over the preview without pressing.
            mouseMove(area, plot.x + plot.width / 4, plot.y + plot.height / 2)
            compare(h.running, false)
            var centre = Math.round(0.25 * 999)
            compare(child("chartView").xMin, centre - 30)
            // The band follows: its left edge sits a quarter of the free run in.
            var band = child("previewRange")
            verify(band.visible)
            fuzzyCompare(band.width, plot.width * 60 / 1000, 0.5)
            fuzzyCompare(band.x, plot.x + (plot.width - band.width) * (centre - 30) / 940, 0.5)
            mousePress(area, plot.x + plot.width, plot.y + 2)
            compare(child("chartView").xMin, 940)
            mouseRelease(area, plot.x + plot.width, plot.y + 2)
        }

        // One sample: the main labels still span the view width (4.72 s);
        // six labels 0.944 s apart show tenths, so no two neighbours read
        // the same. The preview shows no labels until there is a span.
        function test_oneSampleTimeLabels() {
            fill(1)
            compare(child("mainTimeLabel0").text, "00:00:00.0")
            compare(child("mainTimeLabel1").text, "00:00:00.9")
            compare(child("mainTimeLabel5").text, "00:00:04.7")
            for (var k = 1; k < 6; ++k)
                verify(child("mainTimeLabel" + k).text !== child("mainTimeLabel" + (k - 1)).text)
            compare(findChild(root.page, "mainTimeLabel6"), null)
            compare(findChild(root.page, "previewTimeLabel0"), null)
            // The labels sit under the plot, inside its width.
            var plot = child("chartView").plotArea
            var last = child("mainTimeLabel5")
            verify(last.y > plot.y + plot.height)
            verify(last.x + last.width <= plot.x + plot.width + 0.5)
            fill(100)
            tryVerify(function () { return findChild(root.page, "previewTimeLabel2") !== null })
            var n = 0
            while (findChild(root.page, "previewTimeLabel" + (n + 1)))
                ++n
            compare(child("previewTimeLabel" + n).text, "00:00:07")
        }

        function test_hoverTipStaysInside_data() {
            return [
                { tag: "right edge", fx: 0.99, fy: 0.3 },
                { tag: "bottom edge", fx: 0.3, fy: 0.99 },
                { tag: "corner", fx: 0.995, fy: 0.995 }
            ]
        }
        function test_hoverTipStaysInside(data) {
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
            // Off the time labels under the plot, and sized to its lines.
            verify(tip.y + tip.height <= plot.y + plot.height, "tip bottom " + (tip.y + tip.height) + ", plot bottom "
                   + (plot.y + plot.height))
            var lines = ["hoverIndexText", "hoverTimeText", "hoverVoltageText", "hoverCurrentText"].map(child)
            var widest = Math.max.apply(null, lines.map(function (t) { return t.implicitWidth }))
            var tall = lines.reduce(function (sum, t) { return sum + t.implicitHeight }, 0) + 3 * 4
            verify(tip.width >= widest + 16 && tip.width <= widest + 17, "tip " + tip.width + " for a line of " + widest)
            verify(tip.height >= tall + 16 && tip.height <= tall + 17, "tip " + tip.height + " for lines of " + tall)
            // The cursor reads the sample under the pointer.
            var index = 140 + Math.round(data.fx * 59)
            compare(child("hoverIndexText").text, tr("Index: ", "位置:") + index)
            // Unit and decimals as the channel table gives them (i / 100 and
            // 5 read differently at any other number of decimals).
            var channels = GenToolbox.hidLink.channels
            var amps = channels.mainOutputCurrent, volts = channels.mainInputVoltage
            compare(child("hoverCurrentText").text,
                    tr("Current: ", "电流:") + (index / 100).toFixed(amps.decimals) + " " + amps.unit)
            compare(child("hoverVoltageText").text,
                    tr("Voltage: ", "电压:") + (5).toFixed(volts.decimals) + " " + volts.unit)
            // The panel spells what the rows it is given say, not numbers of
            // its own.
            var panel = child("chartPanel")
            panel.currentChannel = { unit: "mA", decimals: 1 }
            panel.voltageChannel = { unit: "kV", decimals: 4 }
            compare(child("hoverCurrentText").text, tr("Current: ", "电流:") + (index / 100).toFixed(1) + " mA")
            compare(child("hoverVoltageText").text, tr("Voltage: ", "电压:") + "5.0000 kV")
            var dot = child("hoverCurrentDot")
            verify(dot.visible)
            fuzzyCompare(dot.x + dot.width / 2, chart.mapToPosition(index, 0, 0).x, 0.01)
            fuzzyCompare(dot.y + dot.height / 2, chart.mapToPosition(index, index / 100, 1).y, 0.01)
            // Leaving the chart turns the read-out off.
            mouseMove(root, 2, root.height - 2)
            verify(!tip.visible)
        }

        // --- resize ------------------------------------------------------

        function test_noRebuildWhileResizing() {
            var p = root.page
            fill(50)
            var chart = child("chartView")
            var curve = child("voltageCurve")
            tryCompare(curve, "pointCount", 50)
            waitForRendering(chart)
            var builds = chart.curveBuilds
            p.resizingWindow = true
            verify(chart.frozen)
            sampleAfterPacket()
            compare(p.history.count, 51, "still recorded")
            p.width = root.width - 200
            waitForRendering(p)
            compare(chart.curveBuilds, builds, "not drawn while resizing")
            compare(curve.pointCount, 50)
            p.resizingWindow = false
            tryCompare(curve, "pointCount", 51)
            verify(chart.curveBuilds > builds)
        }

        // --- archive -----------------------------------------------------

        function test_archiveThenImportRoundTrip() {
            var p = root.page
            var h = p.history
            fill(90, function (i) { return 4 + i / 100 }, function (i) { return 0.25 })
            click("archiveBtn")
            var status = child("archiveStatus")
            verify(status.visible)
            var saved = tr("Saved: ", "已保存:")
            verify(status.text.indexOf(saved) === 0, status.text)
            var path = status.text.substring(saved.length)
            verify(SimScenario.fileExists(path))
            // The status reveals the file.
            var revealed = []
            p.revealPath = function (f) { revealed.push(f); return true }
            mouseClick(status)
            compare(revealed, [path])

            click("clearBtn")
            compare(h.standardCount, 60)
            click("importBtn")
            var dialog = child("archiveFileDialog")
            tryCompare(dialog, "visible", true)
            dialog.currentFile = "file://" + path
            dialog.accept()
            tryCompare(dialog, "visible", false)
            compare(status.text, tr("Imported: ", "已导入:") + path)
            compare(h.standardCount, 90)
            fuzzyCompare(h.standardAt(89), 4.89, 1e-6)
            compare(child("controlPanelWrapper").showStandard, true)
            compare(GenToolbox.genSettings.bValue("showStandardCurve", true, group), false, "not stored")
            var standard = child("standardCurve")
            verify(standard.visible)
            // Cut to the view width, from the view's left edge.
            tryCompare(standard, "pointCount", 60)

            // New samples do not replace the imported curve ...
            h.appendSamples([5, 5, 5], [0.5, 0.5, 0.5])
            compare(h.standardCount, 90)
            // ... the standard switch off and on does.
            click("standardSwitch")
            click("standardSwitch")
            compare(h.standardCount, 60)
            fuzzyCompare(h.standardAt(0), 4.6, 1e-9)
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
            fill(20)
            // An archive saved before: the status keeps revealing it.
            click("archiveBtn")
            var saved = child("archiveStatus").text.substring(tr("Saved: ", "已保存:").length)
            var folder = String(child("archiveFileDialog").folder).replace("file://", "")
            var path = folder + "/broken_" + data.tag.replace(/ /g, "_") + ".json"
            if (data.text !== null)
                verify(SimScenario.writeTextFile(path, data.text))
            verify(!p.importCurveArchive("file://" + path))
            compare(child("archiveStatus").text, tr("Import failed", "导入失败"))
            compare(p.history.standardCount, 60)
            compare(child("controlPanelWrapper").showStandard, false)
            var revealed = []
            p.revealPath = function (f) { revealed.push(f); return true }
            mouseClick(child("archiveStatus"))
            compare(revealed, [saved])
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
            tryVerify(function () { return redPixels() > 50 }, 10000, "current curve pixels in the plot")
        }
    }
}
