import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/toolsUI/pointerGauge/gauge.js" as Gauge

// The pointer gauge's arithmetic, without a page or a window.
TestCase {
    name: "GaugeLogic"

    function test_auto_range_data() {
        return [
            { tag: "zero", current: 0, expect: 0.3 },
            { tag: "negative", current: -1, expect: 0.3 },
            { tag: "0.3 A", current: 0.3, expect: 0.3 },
            { tag: "0.31 A", current: 0.31, expect: 2.4 },
            { tag: "2.4 A", current: 2.4, expect: 2.4 },
            { tag: "2.41 A", current: 2.41, expect: 6 },
            { tag: "6 A", current: 6, expect: 6 },
            { tag: "6.01 A", current: 6.01, expect: 8 },
            { tag: "far above", current: 40, expect: 8 },
            // As the packet's single-precision floats carry them.
            { tag: "0.3 A as a float", current: 0.30000001192092896, expect: 0.3 },
            { tag: "2.4 A as a float", current: 2.4000000953674316, expect: 2.4 },
            { tag: "6 A and a little", current: 6.00001, expect: 8 },
        ]
    }
    function test_auto_range(data) {
        compare(Gauge.autoRangeForCurrent(data.current), data.expect)
        // In Auto the full scale is that step; a fixed option ignores the current.
        var options = Gauge.rangeOptions()
        compare(Gauge.rangeMaxFor(options, 4, data.current), data.expect)
        compare(Gauge.rangeMaxFor(options, 1, data.current), 2.4)
    }

    function test_range_options() {
        var options = Gauge.rangeOptions()
        compare(options.map(function (o) { return o.label }), ["300mA", "2.4A", "6.0A", "8.0A", "Auto"])
        compare(options.map(function (o) { return o.max }), [0.3, 2.4, 6, 8, -1])
        compare(Gauge.defaultRangeIndex, 4)
        // An index with no option falls back to the largest scale.
        compare(Gauge.rangeMaxFor(options, 7, 0.1), 8)
        compare(Gauge.rangeMaxFor(options, -1, 0.1), 8)
    }

    // Index 0..3: 300 mA, 2.4 A, 6 A, 8 A; 4: Auto (its scale ends at 8 A).
    function test_over_range_hint_data() {
        return [
            { tag: "300 mA range, 2 A flowing", index: 0, current: 2.0006, over: true, hint: 1 },
            { tag: "300 mA range, 0.25 A", index: 0, current: 0.25, over: false, hint: -1 },
            { tag: "300 mA range, at full scale", index: 0, current: 0.3, over: false, hint: -1 },
            { tag: "2.4 A as a float carries it", index: 1, current: 2.4000000954, over: false, hint: -1 },
            { tag: "2.4 A range, 5 A", index: 1, current: 5, over: true, hint: 2 },
            { tag: "6 A range, 7 A", index: 2, current: 7, over: true, hint: 3 },
            { tag: "8 A range, 9 A: only Auto is left", index: 3, current: 9, over: true, hint: 4 },
            { tag: "Auto, 9 A: nothing better", index: 4, current: 9, over: true, hint: -1 },
            { tag: "Auto, 5 A", index: 4, current: 5, over: false, hint: -1 },
            { tag: "not a number", index: 0, current: NaN, over: false, hint: -1 },
        ]
    }
    function test_over_range_hint(data) {
        var options = Gauge.rangeOptions()
        compare(Gauge.overRange(options, data.index, data.current), data.over)
        compare(Gauge.rangeHintIndex(options, data.index, data.current), data.hint)
    }

    function test_clamp_stored_index_data() {
        return [
            { tag: "9", stored: 9, expect: 4 },
            { tag: "-3", stored: -3, expect: 0 },
            { tag: "2", stored: 2, expect: 2 },
            { tag: "text", stored: "x", expect: 4 },
        ]
    }
    function test_clamp_stored_index(data) {
        compare(Gauge.clampRangeIndex(data.stored, 5), data.expect)
    }

    function test_scale_labels_data() {
        return [
            { tag: "0.3 A", max: 0.3, expect: ["0", "30", "60", "90", "120", "150", "180", "210", "240", "270", "300"] },
            { tag: "2.4 A", max: 2.4,
              expect: ["0", "0.24", "0.48", "0.72", "0.96", "1.20", "1.44", "1.68", "1.92", "2.16", "2.40"] },
            { tag: "6 A", max: 6, expect: ["0", "0.6", "1.2", "1.8", "2.4", "3", "3.6", "4.2", "4.8", "5.4", "6"] },
            { tag: "8 A", max: 8, expect: ["0", "0.8", "1.6", "2.4", "3.2", "4", "4.8", "5.6", "6.4", "7.2", "8"] },
            // The dial never goes below a 300 mA scale.
            { tag: "0.1 A", max: 0.1, expect: ["0", "30", "60", "90", "120", "150", "180", "210", "240", "270", "300"] },
        ]
    }
    function test_scale_labels(data) {
        var labels = []
        for (var k = 0; k <= 10; ++k)
            labels.push(Gauge.scaleLabel(data.max, k / 10))
        compare(labels, data.expect)
    }

    function test_read_out_data() {
        return [
            { tag: "mA at 0.3 A full scale", current: 0.1234, max: 0.3, value: "123.4", unit: "mA" },
            { tag: "A above 0.3 A", current: 1.23456, max: 2.4, value: "1.235", unit: "A" },
            { tag: "not a number", current: NaN, max: 8, value: "--", unit: "A" },
        ]
    }
    function test_read_out(data) {
        compare(Gauge.displayValue(data.current, data.max), data.value)
        compare(Gauge.displayUnit(data.max), data.unit)
    }

    function test_ratio_is_clamped_data() {
        return [
            { tag: "half", value: 1.2, max: 2.4, expect: 0.5 },
            { tag: "above full scale", value: 9, max: 2.4, expect: 1 },
            { tag: "below zero", value: -0.5, max: 2.4, expect: 0 },
            { tag: "scale below 0.3 A", value: 0.15, max: 0.1, expect: 0.5 },
            { tag: "not a number", value: NaN, max: 8, expect: 0 },
        ]
    }
    function test_ratio_is_clamped(data) {
        fuzzyCompare(Gauge.ratioFor(data.value, data.max), data.expect, 1e-12)
        verify(Gauge.angleFor(Gauge.ratioFor(data.value, data.max)) <= Gauge.endAngle + 1e-12)
    }

    function test_geometry() {
        // A wide area: the face is limited by the height.
        var g = Gauge.geometry(1000, 400)
        fuzzyCompare(g.fw, 1035, 1e-9)
        fuzzyCompare(g.fh, 400 * 1.035, 1e-9)
        fuzzyCompare(g.left, -17.5, 1e-9)
        fuzzyCompare(g.top, 10.4, 1e-9)
        fuzzyCompare(g.cy, 10.4 + 0.865 * 414, 1e-9)
        fuzzyCompare(g.r, Math.min(0.405 * 1035, 0.755 * 414), 1e-9)
        // A tall area: the face is limited by its width.
        var t = Gauge.geometry(600, 900)
        fuzzyCompare(t.fw, 621, 1e-9)
        fuzzyCompare(t.fh, 0.55 * 621, 1e-9)
        fuzzyCompare(t.cx, 300, 1e-9)
        // The arc is symmetric about the vertical through the centre and
        // its ends lie above the centre (negative sine in screen axes).
        var a = Gauge.pointAt(t, Gauge.startAngle, 100)
        var b = Gauge.pointAt(t, Gauge.endAngle, 100)
        fuzzyCompare(a.x - t.cx, t.cx - b.x, 1e-9)
        fuzzyCompare(a.y, b.y, 1e-9)
        verify(a.y < t.cy)
        fuzzyCompare(Gauge.needleTip(t, 0.5).x, t.cx, 1e-9)
        fuzzyCompare(Gauge.needleTip(t, 0.5).y, t.cy - (t.r - 18), 1e-9)
    }

    // A tip 300 px from the centre; 0.82 pi of sweep puts one device pixel at
    // 3.1 mA on the 2.4 A scale, 0.39 mA on 300 mA and 10.4 mA on 8 A.
    function test_visible_travel_data() {
        return [
            { tag: "2.4 A: 2 mA is 0.64 px", max: 2.4, from: 1, to: 1.002, ratio: 1, px: 0.644, moves: false },
            { tag: "2.4 A: 4 mA is 1.29 px", max: 2.4, from: 1, to: 1.004, ratio: 1, px: 1.288, moves: true },
            { tag: "2.4 A: falling 4 mA", max: 2.4, from: 1.004, to: 1, ratio: 1, px: 1.288, moves: true },
            { tag: "2.4 A: 2 mA on a 2x screen", max: 2.4, from: 1, to: 1.002, ratio: 2, px: 1.288, moves: true },
            { tag: "300 mA: 0.3 mA", max: 0.3, from: 0.1, to: 0.1003, ratio: 1, px: 0.773, moves: false },
            { tag: "300 mA: 0.5 mA", max: 0.3, from: 0.1, to: 0.1005, ratio: 1, px: 1.288, moves: true },
            { tag: "8 A: 8 mA", max: 8, from: 4, to: 4.008, ratio: 1, px: 0.773, moves: false },
            { tag: "8 A: 12 mA", max: 8, from: 4, to: 4.012, ratio: 1, px: 1.159, moves: true },
            { tag: "both past full scale", max: 2.4, from: 3, to: 5, ratio: 1, px: 0, moves: false },
            { tag: "below zero stays at the start", max: 2.4, from: 0, to: -0.5, ratio: 1, px: 0, moves: false },
            { tag: "not a number rests at the start", max: 2.4, from: NaN, to: 0, ratio: 1, px: 0, moves: false },
            { tag: "no pixel ratio counts as 1", max: 2.4, from: 1, to: 1.004, ratio: 0, px: 1.288, moves: true },
            { tag: "half the sweep is the chord", max: 2.4, from: 0, to: 1.2, ratio: 1,
              px: 600 * Math.sin(0.41 * Math.PI / 2), moves: true },
        ]
    }
    function test_visible_travel(data) {
        fuzzyCompare(Gauge.travelPixels(data.from, data.to, data.max, 300, data.ratio), data.px, 0.001)
        compare(Gauge.movesVisibly(data.from, data.to, data.max, 300, data.ratio), data.moves)
    }

    function test_reach_of_the_moving_parts() {
        var g = Gauge.geometry(1000, 600)
        compare(Gauge.needleReach(g), g.r - 18)
        // The glow's widest stroke is 30 px about the track at R - 12.
        compare(Gauge.glowReach(g), g.r + 3)
    }

    function test_glow_rule_data() {
        return [
            { tag: "rise", glow: 0.5, next: 0.8, follows: true },
            { tag: "equal", glow: 0.5, next: 0.5, follows: true },
            { tag: "fall to a current", glow: 0.5, next: 0.2, follows: true },
            { tag: "fall to the threshold", glow: 0.5, next: 0.0005, follows: false },
            { tag: "fall to zero", glow: 0.5, next: 0, follows: false },
            { tag: "zero stays zero", glow: 0, next: 0, follows: true },
        ]
    }
    function test_glow_rule(data) {
        compare(Gauge.glowFollows(data.glow, data.next), data.follows)
    }

    // The glow after a drop to about zero, on a clock the table sets: held
    // for 190 ms, then out-quart over 980 ms.
    function test_glow_after_a_drop_data() {
        return [
            { tag: "at the drop", held: 1, next: 0, ms: 0, expect: 1 },
            { tag: "inside the hold", held: 1, next: 0, ms: 100, expect: 1 },
            { tag: "end of the hold", held: 1, next: 0, ms: 190, expect: 1 },
            { tag: "a tenth into the fall", held: 1, next: 0, ms: 288, expect: 0.6561 },
            { tag: "half way through the fall", held: 1, next: 0, ms: 680, expect: 0.0625 },
            { tag: "nine tenths into the fall", held: 1, next: 0, ms: 1072, expect: 0.0001 },
            { tag: "fall over", held: 1, next: 0, ms: 1170, expect: 0 },
            { tag: "long after", held: 1, next: 0, ms: 60000, expect: 0 },
            { tag: "to a trickle, half way", held: 2.4, next: 0.0004, ms: 680, expect: 0.150375 },
            { tag: "to a trickle, over", held: 2.4, next: 0.0004, ms: 1170, expect: 0.0004 },
            { tag: "clock before the drop", held: 1, next: 0, ms: -50, expect: 1 },
            { tag: "no clock", held: 1, next: 0, ms: NaN, expect: 1 },
        ]
    }
    function test_glow_after_a_drop(data) {
        fuzzyCompare(Gauge.glowAfterDrop(data.held, data.next, data.ms), data.expect, 1e-9)
    }

    function test_glow_fall_never_turns_back() {
        var last = 1
        for (var ms = 0; ms <= 1300; ms += 10) {
            var v = Gauge.glowAfterDrop(1, 0, ms)
            verify(v <= last, ms + " ms: " + v + " after " + last)
            last = v
        }
        compare(last, 0)
    }

    function test_css_rgba() {
        compare(Gauge.cssRgba(64, 72, 78, 0.55, 1), "rgba(64, 72, 78, 0.55)")
        compare(Gauge.cssRgba(0, 0, 0, 0.5, 0.5), "rgba(0, 0, 0, 0.25)")
        compare(Gauge.cssRgba(1, 2, 3, 2, 1), "rgba(1, 2, 3, 1)")
        compare(Gauge.cssRgba(1, 2, 3, 0.5, -1), "rgba(1, 2, 3, 0)")
    }
}
