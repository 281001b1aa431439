import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/toolsUI/wave/waveMath.js" as WaveMath

// The wave page's arithmetic, without building the page.
TestCase {
    name: "WaveMath"

    function test_formatSeconds_data() {
        return [
            { tag: "zero", value: 0, main: "00:00:00", preview: "00:00:00" },
            { tag: "fraction rounds down", value: 4.72, main: "00:00:04", preview: "00:00:04" },
            { tag: "minutes", value: 75, main: "00:01:15", preview: "00:01:15" },
            { tag: "hours", value: 3 * 3600 + 7 * 60 + 9.9, main: "03:07:09", preview: "03:07:09" },
            { tag: "over 99 hours", value: 100 * 3600, main: "100:00:00", preview: "100:00:00" },
            { tag: "negative is zero", value: -5, main: "00:00:00", preview: "00:00:00" },
            { tag: "numeric text", value: "61", main: "00:01:01", preview: "00:01:01" },
            { tag: "NaN", value: NaN, main: "--:--:--", preview: "00:00:00" },
            { tag: "undefined", value: undefined, main: "--:--:--", preview: "00:00:00" },
            { tag: "text", value: "abc", main: "--:--:--", preview: "00:00:00" }
        ]
    }
    function test_formatSeconds(data) {
        compare(WaveMath.formatSeconds(data.value), data.main)
        compare(WaveMath.formatHoverSeconds(data.value), data.main)
        compare(WaveMath.formatPreviewSeconds(data.value), data.preview)
    }

    function test_formatValue_data() {
        return [
            { tag: "current", value: 1.23456, decimals: 3, unit: "A", text: "1.235 A" },
            { tag: "voltage", value: 5, decimals: 3, unit: "V", text: "5.000 V" },
            { tag: "NaN", value: NaN, decimals: 3, unit: "mAh", text: "-- mAh" },
            { tag: "undefined", value: undefined, decimals: 3, unit: "V", text: "-- V" }
        ]
    }
    function test_formatValue(data) {
        compare(WaveMath.formatValue(data.value, data.decimals, data.unit), data.text)
    }

    function test_viewWindow_data() {
        return [
            { tag: "empty", len: 0, start: 0, count: 60, maxStart: 0, clamped: 0, visible: 0 },
            { tag: "fewer than the view", len: 30, start: 5, count: 60, maxStart: 0, clamped: 0, visible: 25 },
            { tag: "follows the end", len: 3000, start: 2940, count: 60, maxStart: 2940, clamped: 2940, visible: 60 },
            { tag: "start past the end", len: 100, start: 90, count: 60, maxStart: 40, clamped: 40, visible: 10 },
            { tag: "negative start", len: 100, start: -3, count: 15, maxStart: 85, clamped: 0, visible: 15 }
        ]
    }
    function test_viewWindow(data) {
        compare(WaveMath.maxViewStart(data.len, data.count), data.maxStart)
        compare(WaveMath.clampViewStart(data.start, data.len, data.count), data.clamped)
        compare(WaveMath.visibleSampleCount(data.len, data.start, data.count), data.visible)
    }

    function test_trim_data() {
        return [
            { tag: "below the limit", len: 2999, d: 0 },
            { tag: "at the limit", len: 3000, d: 0 },
            { tag: "3001st sample", len: 3001, d: 300 },
            { tag: "far over", len: 5000, d: 300 }
        ]
    }
    function test_trim(data) {
        compare(WaveMath.trimAmount(data.len, 3000, 60), data.d)
    }

    function test_trimNeverBelowTheView() {
        // A small history limit still drops at least one view width.
        compare(WaveMath.trimAmount(101, 100, 60), 60)
    }

    function test_standardCurve() {
        var s = WaveMath.standardCurve(60)
        compare(s.length, 60)
        fuzzyCompare(s[0], 4.6, 1e-9)
        fuzzyCompare(s[59], 4.6 + 0.08 * Math.sin(5 * Math.PI), 1e-9)
        var t = 15 / 59
        fuzzyCompare(s[15], 4.6 + 0.35 * Math.sin(2 * Math.PI * t) + 0.08 * Math.sin(5 * Math.PI * t), 1e-9)
    }

    function test_autoVoltageRange_data() {
        return [
            { tag: "4.5 to 5.2 V", low: 4.5, high: 5.2, min: 0, max: 7 },
            { tag: "a 9.2 V sample", low: 4.5, high: 9.2, min: 0, max: 10 },
            { tag: "exactly 6 V", low: 0, high: 6, min: 0, max: 7 },
            { tag: "12.4 V", low: 11.9, high: 12.4, min: 0, max: 13 },
            { tag: "nothing drawn", low: NaN, high: NaN, min: 0, max: 7 }
        ]
    }
    function test_autoVoltageRange(data) {
        var r = WaveMath.autoVoltageRange(data.low, data.high, 0, 6)
        compare(r.min, data.min)
        compare(r.max, data.max)
    }

    function test_currentRange_data() {
        return [
            { tag: "0 A", value: 0, index: 0 },
            { tag: "0.7 A", value: 0.7, index: 0 },
            { tag: "0.71 A", value: 0.71, index: 1 },
            { tag: "1.4 A", value: 1.4, index: 1 },
            { tag: "2 A", value: 2, index: 2 },
            { tag: "7 A", value: 7, index: 3 },
            { tag: "7.5 A is the largest", value: 7.5, index: 3 },
            { tag: "negative", value: -1, index: 0 },
            { tag: "not a number", value: "x", index: 0 }
        ]
    }
    function test_currentRange(data) {
        compare(WaveMath.currentRangeIndexFor(data.value, [0.7, 1.4, 3.5, 7]), data.index)
    }

    function test_storedRangeClamped_data() {
        return [
            { tag: "in range", stored: 2, index: 2 },
            { tag: "below", stored: -4, index: 0 },
            { tag: "above", stored: 9, index: 3 },
            { tag: "garbage", stored: "x", index: 0 }
        ]
    }
    function test_storedRangeClamped(data) {
        compare(WaveMath.clampRangeIndex(data.stored, 4), data.index)
    }

    function test_previewStep_data() {
        return [
            { tag: "empty", n: 0, step: 1 },
            { tag: "320", n: 320, step: 1 },
            { tag: "321", n: 321, step: 2 },
            { tag: "3000", n: 3000, step: 10 }
        ]
    }
    function test_previewStep(data) {
        compare(WaveMath.previewStep(data.n, 320), data.step)
    }

    function test_zoomSteps() {
        var inward = [60]
        while (inward[inward.length - 1] > 15)
            inward.push(WaveMath.zoomedCount(inward[inward.length - 1], 1, 15, 60))
        compare(inward, [60, 49, 40, 33, 27, 22, 18, 15])
        compare(WaveMath.zoomedCount(15, 1, 15, 60), 15)
        var outward = [15]
        while (outward[outward.length - 1] < 60)
            outward.push(WaveMath.zoomedCount(outward[outward.length - 1], -1, 15, 60))
        compare(outward, [15, 18, 22, 27, 33, 40, 49, 60])
    }

    function test_zoomKeepsTheCentre() {
        // View 1000..1059, centre 1030; 49 wide around it starts at 1006.
        compare(WaveMath.zoomViewStart(1000, 60, 49, 3000), 1006)
        // Near the end the start is clamped to the data.
        compare(WaveMath.zoomViewStart(2940, 60, 49, 2960), 2911)
    }

    function test_drag_data() {
        return [
            { tag: "no move", x: 300, start: 500, expected: 500 },
            { tag: "right shows older", x: 400, start: 500, expected: 494 },
            { tag: "left shows newer", x: 200, start: 500, expected: 506 },
            { tag: "clamped at 0", x: 5000, start: 10, expected: 0 },
            { tag: "clamped at the end", x: -20000, start: 10, expected: 940 }
        ]
    }
    function test_drag(data) {
        // plot 1000 px wide, view 60: 100 px = 6 samples
        compare(WaveMath.dragViewStart(data.start, 300, data.x, 1000, 60, 1000), data.expected)
    }

    function test_previewCentre_data() {
        return [
            { tag: "left edge", x: 10, expected: 0 },
            { tag: "before the plot", x: 0, expected: 0 },
            { tag: "middle", x: 510, expected: 470 },
            { tag: "right edge", x: 1010, expected: 940 },
            { tag: "past the plot", x: 2000, expected: 940 }
        ]
    }
    function test_previewCentre(data) {
        // plot from 10, 1000 px wide, 1000 samples, view 60
        compare(WaveMath.previewCenterStart(data.x, 10, 1000, 1000, 60), data.expected)
    }

    function test_stepping_data() {
        return [
            { tag: "right", start: 100, delta: 1, count: 60, expected: 120 },
            { tag: "left", start: 100, delta: -1, count: 60, expected: 80 },
            { tag: "left at the start stays", start: 0, delta: -1, count: 60, expected: 0 },
            { tag: "right at the end stays", start: 940, delta: 1, count: 60, expected: 940 },
            { tag: "narrow view", start: 100, delta: 1, count: 15, expected: 105 },
            { tag: "tiny view steps 1", start: 100, delta: 1, count: 2, expected: 101 }
        ]
    }
    function test_stepping(data) {
        compare(WaveMath.steppedViewStart(data.start, data.delta, data.count, 1000), data.expected)
    }

    function test_band_data() {
        return [
            { tag: "no plot", plotWidth: 0, len: 100, count: 60, start: 0, width: 0, x: 10 },
            { tag: "no samples", plotWidth: 500, len: 0, count: 60, start: 0, width: 0, x: 10 },
            { tag: "fills while short", plotWidth: 500, len: 40, count: 60, start: 0, width: 500, x: 10 },
            { tag: "proportional at the start", plotWidth: 500, len: 600, count: 60, start: 0, width: 50, x: 10 },
            { tag: "proportional at the end", plotWidth: 500, len: 600, count: 60, start: 540, width: 50, x: 460 },
            { tag: "half way", plotWidth: 500, len: 600, count: 60, start: 270, width: 50, x: 235 },
            { tag: "never below 14 px", plotWidth: 500, len: 3000, count: 15, start: 0, width: 14, x: 10 },
            { tag: "narrow plot", plotWidth: 10, len: 3000, count: 15, start: 0, width: 10, x: 10 }
        ]
    }
    function test_band(data) {
        var w = WaveMath.previewSelectionWidth(data.plotWidth, data.len, data.count)
        compare(w, data.width)
        compare(WaveMath.previewSelectionX(10, data.plotWidth, w, data.len, data.count, data.start), data.x)
    }

    function test_responsiveTickCount_data() {
        return [
            { tag: "tiny", px: 10, max: 6, min: 3, unit: 8, count: 3 },
            { tag: "256 px", px: 256, max: 6, min: 3, unit: 8, count: 3 },
            { tag: "512 px", px: 512, max: 6, min: 3, unit: 8, count: 5 },
            { tag: "wide, capped", px: 1600, max: 6, min: 3, unit: 8, count: 6 },
            { tag: "preview cap 8", px: 1600, max: 8, min: 3, unit: 8, count: 8 },
            { tag: "zero unit", px: 5, max: 8, min: 3, unit: 0, count: 6 }
        ]
    }
    function test_responsiveTickCount(data) {
        compare(WaveMath.responsiveTickCount(data.px, data.max, data.min, data.unit), data.count)
    }

    function test_mainTicksFollowTheView() {
        // One recorded sample: the labels still span the view width, 4.72 s.
        var one = WaveMath.mainTimeTicks(1, 0, 60, 6, 0.08)
        compare(one.length, 6)
        compare(one[0].label, "00:00:00")
        compare(one[5].label, "00:00:04")
        compare(one[5].ratio, 1)
        compare(WaveMath.mainTimeTicks(0, 0, 60, 6, 0.08).length, 0)
        // A paused view further on starts at its own index.
        var later = WaveMath.mainTimeTicks(3000, 1500, 15, 3, 0.08)
        compare(later[0].label, "00:02:00")
        compare(later[1].ratio, 0.5)
    }

    function test_previewTicks() {
        compare(WaveMath.previewTimeTicks(1, 8, 0.08).length, 0)
        compare(WaveMath.previewTimeTicks(0, 8, 0.08).length, 0)
        var full = WaveMath.previewTimeTicks(3000, 3, 0.08)
        compare(full.length, 3)
        compare(full[2].label, "00:03:59")
        compare(full[1].label, "00:01:59")
    }

    function test_sameTicks() {
        var a = WaveMath.mainTimeTicks(100, 10, 60, 6, 0.08)
        verify(WaveMath.sameTicks(a, WaveMath.mainTimeTicks(100, 11, 60, 6, 0.08)), "same texts a tick later")
        verify(!WaveMath.sameTicks(a, WaveMath.mainTimeTicks(100, 30, 60, 6, 0.08)))
        verify(!WaveMath.sameTicks(a, WaveMath.mainTimeTicks(100, 10, 60, 5, 0.08)))
        verify(!WaveMath.sameTicks([], a))
        verify(WaveMath.sameTicks([], []))
    }

    function test_labelKeptInsideThePlot_data() {
        return [
            { tag: "left end", ratio: 0, x: 10 },
            { tag: "middle", ratio: 0.5, x: 10 + 500 - 36 },
            { tag: "right end", ratio: 1, x: 10 + 1000 - 72 }
        ]
    }
    function test_labelKeptInsideThePlot(data) {
        compare(WaveMath.labelX(10, 1000, data.ratio, 72), data.x)
    }

    function test_hoverGeometry() {
        compare(WaveMath.hoverChartX(10, 590, 0, 60), 10)
        compare(WaveMath.hoverChartX(10, 590, 59, 60), 600)
        compare(WaveMath.hoverChartX(10, 590, 0, 1), 10)
        // Device time minus the sample's age; never below 0.
        fuzzyCompare(WaveMath.hoverTimeSec(100, 100, 99, 0.08), 100, 1e-9)
        fuzzyCompare(WaveMath.hoverTimeSec(100, 100, 89, 0.08), 99.2, 1e-9)
        compare(WaveMath.hoverTimeSec(0.5, 100, 0, 0.08), 0)
    }

    function test_tipStaysInside_data() {
        return [
            { tag: "open space", ax: 100, ay: 100, x: 114, y: 114 },
            { tag: "near the right edge", ax: 980, ay: 100, x: 1000 - 160 - 8, y: 114 },
            { tag: "near the bottom edge", ax: 100, ay: 590, x: 114, y: 600 - 112 - 8 },
            { tag: "corner", ax: 999, ay: 599, x: 832, y: 480 },
            { tag: "left of the chart", ax: -50, ay: -50, x: 8, y: 8 }
        ]
    }
    function test_tipStaysInside(data) {
        var p = WaveMath.tipPosition(data.ax, data.ay, 160, 112, 1000, 600, 8)
        compare(p.x, data.x)
        compare(p.y, data.y)
    }
}
