import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/toolsUI/chargeData/chargeData.js" as Charge
import "qrc:/qml/toolsUI/common/format.js" as Format

// The charge data page's rules, without a page or a window.
TestCase {
    name: "ChargeDataLogic"

    function test_fast_charge_data() {
        return [
            { tag: "5 V", volts: 5, fast: false },
            { tag: "5.5 V", volts: 5.5, fast: false },
            { tag: "5.51 V", volts: 5.51, fast: true },
            { tag: "9 V", volts: 9, fast: true },
            { tag: "not a number", volts: NaN, fast: false },
        ]
    }
    function test_fast_charge(data) {
        compare(Charge.isFastCharge(data.volts), data.fast)
    }

    function test_compact_switch_data() {
        var w = 8
        return [
            { tag: "large", width: 1200, height: 800, compact: false },
            { tag: "exactly 92 x 64 w", width: 92 * w, height: 64 * w, compact: false },
            { tag: "just narrower", width: 92 * w - 1, height: 800, compact: true },
            { tag: "just lower", width: 1200, height: 64 * w - 1, compact: true },
        ]
    }
    function test_compact_switch(data) {
        compare(Charge.isCompact(data.width, data.height, 8), data.compact)
    }

    function test_content_scale_data() {
        return [
            { tag: "design size", width: 1180, height: 680, scale: 1 },
            { tag: "larger", width: 2000, height: 1400, scale: 1 },
            { tag: "width limits", width: 944, height: 680, scale: 0.8 },
            { tag: "height limits", width: 1180, height: 544, scale: 0.8 },
            { tag: "held at 0.73", width: 400, height: 300, scale: 0.73 },
        ]
    }
    function test_content_scale(data) {
        fuzzyCompare(Charge.contentScale(data.width, data.height), data.scale, 1e-9)
    }

    function test_font_floor_data() {
        return [
            { tag: "full size", normal: 33, compact: 27, isCompact: false, scale: 1, expect: 33 },
            { tag: "compact size", normal: 33, compact: 27, isCompact: true, scale: 1, expect: 27 },
            { tag: "scaled", normal: 20, compact: 16, isCompact: false, scale: 0.8, expect: 16 },
            { tag: "floor of 10", normal: 11, compact: 10, isCompact: false, scale: 0.73, expect: 10 },
            { tag: "compact floor", normal: 10, compact: 9, isCompact: true, scale: 1, expect: 10 },
        ]
    }
    function test_font_floor(data) {
        fuzzyCompare(Charge.adaptivePoint(data.normal, data.compact, data.isCompact, data.scale), data.expect, 1e-9)
    }

    function test_format_metric_data() {
        return [
            { tag: "volts", value: 5.1234, unit: "V", digits: 3, expect: "5.123V" },
            { tag: "signal line", value: 0.456, unit: "V", digits: 2, expect: "0.46V" },
            { tag: "capacity", value: 12.5, unit: "mAh", digits: 3, expect: "12.500mAh" },
            { tag: "not a number", value: NaN, unit: "V", digits: 3, expect: "--" },
        ]
    }
    function test_format_metric(data) {
        compare(Format.formatMetric(data.value, data.unit, data.digits), data.expect)
    }
}
