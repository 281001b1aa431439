import QtQuick 2.15
import QtTest 1.15
import Ampliq.Recording 1.0
import "qrc:/qml/toolsUI/recordings"
import "qrc:/qml/toolsUI/common/format.js" as Format

// The view of one recording, opened from files written here: the curves are
// drawn where the rows are and not across a gap, the wheel and the pointer
// move the window, the hover read-out shows the row under the pointer, and
// a second recording is compared through the view's own list.
Item {
    id: root
    width: 1100
    height: 700

    RecordingView {
        id: view
        anchors.fill: parent
    }

    SignalSpy { id: closeSpy; target: view; signalName: "closeRequested" }

    TestCase {
        name: "RecordingView"
        when: windowShown

        // Rows 100 ms apart: 5 V plus a ripple that tells rows apart, 2 A
        // from 60 s to 240 s (a charge session), nothing between 120 s and
        // 150 s (the instrument unplugged).
        function voltageAt(k) { return 5 + (k % 10) / 100 }
        function sessionFile() {
            var lines = ["elapsed_ms,main_voltage_V,main_current_A,main_power_W,event"]
            for (var k = 0; k <= 3000; ++k) {
                var ms = k * 100
                if (ms > 120000 && ms < 150000)
                    continue
                if (ms === 120000) {
                    lines.push("120000,,,,disconnected")
                    continue
                }
                var v = voltageAt(k)
                var a = ms >= 60000 && ms < 240000 ? 2 : 0
                lines.push(ms + "," + v + "," + a + "," + (v * a) + ",")
            }
            return lines.join("\r\n") + "\r\n"
        }
        function steadyFile(amps) {
            var lines = ["elapsed_ms,main_voltage_V,main_current_A,main_power_W"]
            for (var ms = 0; ms <= 60000; ms += 100)
                lines.push(ms + ",5," + amps + "," + 5 * amps)
            return lines.join("\n") + "\n"
        }

        property string sessionPath: ""

        function initTestCase() {
            sessionPath = TestBench.makeFile("session.csv", sessionFile())
            verify(sessionPath !== "")
        }

        function openSession() {
            view.comparePath = ""
            view.path = sessionPath
            tryCompare(view.recording, "status", RecordingData.Ready, 20000)
            view.resetZoom()
            var chart = findChild(view, "recordingChart")
            waitForRendering(view)
            tryVerify(function () { return chart.drawnPoints > 0 }, 10000)
            return chart
        }

        function plotPoint(chart, seconds, value) {
            var p = chart.mapToPosition(seconds, value, 0)
            return chart.mapToItem(root, p.x, p.y)
        }
        function isVoltage(c) { return c.g > 0.7 && c.r < 0.45 && c.b > 0.55 && c.b < 0.95 }
        // Whether any pixel of column x (window coordinates) inside the plot is the voltage colour.
        function columnHasVoltage(image, chart, x) {
            var top = chart.mapToItem(root, 0, chart.plotArea.y).y
            for (var y = Math.ceil(top); y < top + chart.plotArea.height - 1; ++y)
                if (isVoltage(image.pixel(x, y)))
                    return true
            return false
        }

        function init() {
            view.comparePath = ""
            view.path = ""
            closeSpy.clear()
        }

        function test_opensAndSummarises() {
            openSession()
            var r = view.recording
            compare(r.rowCount, 3001 - 300)
            compare(r.gapCount, 1)
            compare(r.sessions.length, 1)
            fuzzyCompare(r.sessions[0].startS, 60, 1e-9)
            compare(findChild(view, "rowsText").text.indexOf("2701") >= 0, true)
            compare(findChild(view, "durationText").text.indexOf("00:05:00") >= 0, true)
            // 2 A for 180 s less the 30 s away, the steps at 60 s and 240 s
            // trapezoids over one row each: 2 A x 149.8 s + 2 x 0.1 A s.
            fuzzyCompare(r.chargeMah, 299.8 / 3.6, 1e-6)
            compare(findChild(view, "statusText").visible, false)
        }

        function test_curveDrawnGapLeftOpen() {
            var chart = openSession()
            var image = grabImage(root)
            // The voltage line is in the plot before, after and between charges...
            var xs = [30, 100, 200, 280]
            for (var i = 0; i < xs.length; ++i) {
                var p = plotPoint(chart, xs[i], 5)
                verify(columnHasVoltage(image, chart, Math.round(p.x)), "no voltage line at " + xs[i] + " s")
            }
            // ...and nowhere inside the gap.
            var from = Math.ceil(plotPoint(chart, 121, 0).x)
            var to = Math.floor(plotPoint(chart, 149, 0).x)
            verify(to - from > 10, "gap too narrow to test: " + from + ".." + to)
            for (var x = from; x <= to; ++x)
                verify(!columnHasVoltage(image, chart, x), "line across the gap at x=" + x)
            // Nothing above the plot's top edge either.
            var above = chart.mapToItem(root, 0, chart.plotArea.y).y - 3
            for (x = from - 50; x < from; ++x)
                verify(!isVoltage(image.pixel(x, above)))
        }

        function test_channelToggles_data() {
            return [{ tag: "voltage", toggle: "voltageToggle", prop: "showVoltage" },
                    { tag: "current", toggle: "currentToggle", prop: "showCurrent" },
                    { tag: "power", toggle: "powerToggle", prop: "showPower" }]
        }
        function test_channelToggles(data) {
            var chart = openSession()
            var plot = findChild(view, "recordingPlot")
            var before = chart.drawnLines
            var toggle = findChild(view, data.toggle)
            mouseClick(toggle)
            compare(plot[data.prop], false)
            tryVerify(function () { return chart.drawnLines < before })
            if (data.tag === "voltage") {
                waitForRendering(view)
                var image = grabImage(root)
                verify(!columnHasVoltage(image, chart, Math.round(plotPoint(chart, 30, 5).x)))
            }
            mouseClick(toggle)
            compare(plot[data.prop], true)
            tryCompare(chart, "drawnLines", before)
        }

        function test_wheelZoomsDragMoves() {
            var chart = openSession()
            var area = findChild(view, "plotMouseArea")
            var full = view.viewSpan
            // At 60 s, where a minute's window holds no gap.
            var cx = Math.round(chart.mapToPosition(60, 0, 0).x)
            var c = chart.mapToItem(area, cx, chart.plotArea.y + chart.plotArea.height / 2)
            var anchorS = chart.xValueAt(cx)
            mouseWheel(area, c.x, c.y, 0, 120)
            verify(view.viewSpan < full)
            // The time under the pointer stays under it.
            fuzzyCompare(chart.xValueAt(cx), anchorS, 1e-6)
            for (var i = 0; i < 30; ++i)
                mouseWheel(area, c.x, c.y, 0, 120)
            compare(view.viewSpan, 5)
            // Zoomed to a minute every row of it is a point of each line.
            for (i = 0; i < 11; ++i)
                mouseWheel(area, c.x, c.y, 0, -120)
            verify(view.viewSpan > 50 && view.viewSpan < 70, "span " + view.viewSpan)
            tryVerify(function () { return Math.abs(chart.xMax - chart.xMin - view.viewSpan) < 1e-6 })
            waitForRendering(view)
            tryVerify(function () { return chart.drawnPoints >= 3 * Math.floor(view.viewSpan * 10) })
            // Drag right by a quarter of the plot: the window goes back a quarter span.
            var start = view.viewStart
            var span = view.viewSpan
            var quarter = chart.plotArea.width / 4
            mousePress(area, c.x, c.y)
            mouseMove(area, c.x + quarter / 2, c.y)
            mouseMove(area, c.x + quarter, c.y)
            mouseRelease(area, c.x + quarter, c.y)
            fuzzyCompare(view.viewStart, start - span / 4, 0.05)
            compare(view.viewSpan, span)
            // The preview's band follows, and a press there centres the window.
            var previewArea = findChild(view, "previewMouseArea")
            var previewChart = findChild(view, "previewChart")
            var band = findChild(view, "previewRange")
            verify(band.visible)
            var at = previewChart.mapToPosition(250, 0, 0)
            mousePress(previewArea, at.x, previewArea.height / 2)
            fuzzyCompare(view.viewStart + view.viewSpan / 2, 250, 0.5)
            at = previewChart.mapToPosition(100, 0, 0)
            mouseMove(previewArea, at.x, previewArea.height / 2)
            mouseRelease(previewArea, at.x, previewArea.height / 2)
            fuzzyCompare(view.viewStart + view.viewSpan / 2, 100, 0.5)
            fuzzyCompare(band.x, previewChart.mapToPosition(view.viewStart, 0, 0).x, 1)
            // Reset zoom shows the whole recording again.
            mouseClick(findChild(view, "resetZoomButton"))
            compare(view.viewSpan, full)
            verify(!band.visible)
        }

        function test_hoverReadsTheRow() {
            var chart = openSession()
            var area = findChild(view, "plotMouseArea")
            view.viewSpan = 10
            view.viewStart = 10
            tryCompare(chart, "xMin", 10)
            // 12.3 s is row 123.
            var p = chart.mapToItem(area, chart.mapToPosition(12.3, 5, 0).x, chart.plotArea.y + chart.plotArea.height / 2)
            // The pointer comes in, then rests on 12.3 s.
            mouseMove(area, p.x - 5, p.y)
            mouseMove(area, p.x, p.y)
            var tip = findChild(view, "hoverTip")
            tryCompare(tip, "visible", true)
            var text = findChild(view, "hoverText").text
            verify(text.indexOf(Format.formatMetric(voltageAt(123), " V", 3)) >= 0, text)
            verify(text.indexOf("00:00:12") >= 0, text)
            // In the gap the tip says so.
            view.viewStart = 130
            tryCompare(chart, "xMin", 130)
            p = chart.mapToItem(area, chart.mapToPosition(135, 5, 0).x, chart.plotArea.y + 10)
            mouseMove(area, p.x, p.y)
            tryVerify(function () { return findChild(view, "recordingPlot").hoverRow.gap === true })
            text = findChild(view, "hoverText").text
            verify(text.indexOf(qsTranslate("RecordingView", "Gap", "断开")) >= 0, text)
            // Leaving the plot hides it.
            mouseMove(area, 2, 2)
            tryCompare(tip, "visible", false)
        }

        function test_compareThroughTheList() {
            var a = TestBench.makeFile("charger_a.csv", steadyFile(1.0))
            var b = TestBench.makeFile("charger_b.csv", steadyFile(1.5))
            view.path = a
            tryCompare(view.recording, "status", RecordingData.Ready, 20000)
            mouseClick(findChild(view, "compareButton"))
            var chooser = findChild(view, "compareChooser")
            tryCompare(chooser, "opened", true)
            var list = findChild(view, "chooserList")
            var row = -1
            for (var i = 0; i < chooser.recordings.length; ++i)
                if (chooser.recordings[i].name === "charger_b.csv")
                    row = i
            verify(row >= 0)
            verify(chooser.recordings.every(function (r) { return r.path !== a }), "the open recording offered to itself")
            list.positionViewAtIndex(row, ListView.Contain)
            var delegate = findChild(list, "chooserRow" + row)
            verify(delegate)
            mouseClick(delegate)
            compare(view.comparePath, b)
            tryCompare(chooser, "opened", false)
            tryCompare(view.compared, "status", RecordingData.Ready, 20000)
            tryCompare(view, "comparing", true)
            var panel = findChild(view, "comparePanel")
            verify(panel.visible)
            verify(Math.abs(panel.chargeDiffMah - 8.33) <= 0.01, panel.chargeDiffMah)
            compare(findChild(view, "chargeDiff").text, "+8.33 mAh")
            compare(findChild(view, "energyDiff").text, "+0.0417 Wh")
            // Both recordings drawn: twice the lines of one.
            var chart = findChild(view, "recordingChart")
            tryVerify(function () { return chart.drawnLines === 6 })
            mouseClick(findChild(view, "clearCompareButton"))
            compare(view.comparePath, "")
            verify(!panel.visible)
            tryVerify(function () { return chart.drawnLines === 3 })
        }

        function test_statusTexts_data() {
            return [{ tag: "not a session file", content: "hello\nworld\n",
                      text: qsTranslate("RecordingView", "This recording cannot be opened.", "无法打开此记录。") },
                    { tag: "no rows", content: "elapsed_ms,main_voltage_V,main_current_A\n",
                      text: qsTranslate("RecordingView", "The recording holds no rows.", "此记录没有数据。") }]
        }
        function test_statusTexts(data) {
            view.path = TestBench.makeFile(data.tag.replace(/ /g, "_") + ".csv", data.content)
            var status = findChild(view, "statusText")
            tryCompare(status, "text", data.text, 20000)
            verify(status.visible)
        }

        function test_closeButton() {
            openSession()
            mouseClick(findChild(view, "closeButton"))
            compare(closeSpy.count, 1)
        }
    }
}
