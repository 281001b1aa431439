import QtQuick 2.15
import QtTest 1.15
import GenToolbox 1.0
import GenTool.GenPalette 1.0
import "qrc:/qml/toolsUI/common"
import "qrc:/qml/toolsUI/common/format.js" as Format

// The one formatting module and the Theme's opacity rule, without a window.
// Where two pages show different placeholders, both rows are here.
TestCase {
    name: "Format"

    function test_not_a_number_data() {
        return [
            { tag: "number", value: 1.5, expect: 1.5 },
            { tag: "numeric text", value: "2.25", expect: 2.25 },
            { tag: "zero", value: 0, expect: 0 },
            { tag: "NaN", value: NaN, expect: NaN },
            { tag: "undefined", value: undefined, expect: NaN },
            { tag: "null", value: null, expect: NaN },
            { tag: "empty text", value: "", expect: NaN },
            { tag: "blank text", value: "  ", expect: NaN },
            { tag: "word", value: "abc", expect: NaN },
            { tag: "infinity", value: Infinity, expect: NaN },
            { tag: "minus infinity", value: -Infinity, expect: NaN },
        ]
    }
    function test_not_a_number(data) {
        var n = Format.toNumber(data.value)
        if (isNaN(data.expect)) {
            verify(isNaN(n), "expected not a number, got " + n)
            verify(!Format.isNumber(data.value))
        } else {
            compare(n, data.expect)
            verify(Format.isNumber(data.value))
        }
    }

    function test_format_metric_data() {
        return [
            { tag: "unit with blank", value: 5.12345, unit: " V", decimals: 3, expect: "5.123 V" },
            { tag: "unit without blank", value: 5.12345, unit: "V", decimals: 3, expect: "5.123V" },
            { tag: "two decimals", value: 0.0125, unit: "A", decimals: 2, expect: "0.01A" },
            { tag: "no unit", value: 2, unit: undefined, decimals: 1, expect: "2.0" },
            { tag: "no decimals", value: 12.6, unit: " mAh", decimals: 0, expect: "13 mAh" },
            { tag: "negative", value: -0.5, unit: " A", decimals: 3, expect: "-0.500 A" },
            { tag: "numeric text", value: "3.3", unit: "V", decimals: 2, expect: "3.30V" },
            // the gauge and charge data pages: a bare "--"
            { tag: "NaN", value: NaN, unit: " V", decimals: 3, expect: "--" },
            { tag: "null", value: null, unit: " V", decimals: 3, expect: "--" },
            { tag: "undefined", value: undefined, unit: "V", decimals: 3, expect: "--" },
            { tag: "minus infinity", value: -Infinity, unit: " A", decimals: 3, expect: "--" },
            { tag: "blank", value: " ", unit: "V", decimals: 3, expect: "--" },
            // the wave page's cards keep the unit beside the placeholder
            { tag: "NaN, unit placeholder", value: NaN, unit: " A", decimals: 3, placeholder: "-- A", expect: "-- A" },
            { tag: "number, unit placeholder", value: 1, unit: " A", decimals: 3, placeholder: "-- A", expect: "1.000 A" },
        ]
    }
    function test_format_metric(data) {
        var text = data.placeholder === undefined
                ? Format.formatMetric(data.value, data.unit, data.decimals)
                : Format.formatMetric(data.value, data.unit, data.decimals, data.placeholder)
        compare(text, data.expect)
    }

    function test_format_seconds_data() {
        return [
            { tag: "3725", value: 3725, expect: "01:02:05" },
            { tag: "zero", value: 0, expect: "00:00:00" },
            { tag: "fraction floors", value: 59.9, expect: "00:00:59" },
            { tag: "one hour", value: 3600, expect: "01:00:00" },
            { tag: "negative", value: -5, expect: "00:00:00" },
            { tag: "over 99 h", value: 360000, expect: "100:00:00" },
            { tag: "numeric text", value: "61", expect: "00:01:01" },
            // the gauge and charge data pages
            { tag: "NaN", value: NaN, expect: "00:00:00" },
            { tag: "undefined", value: undefined, expect: "00:00:00" },
            { tag: "infinite", value: Infinity, expect: "00:00:00" },
            { tag: "empty text", value: "", expect: "00:00:00" },
            // the wave page's read-outs
            { tag: "NaN, dashes", value: NaN, placeholder: "--:--:--", expect: "--:--:--" },
            { tag: "null, dashes", value: null, placeholder: "--:--:--", expect: "--:--:--" },
            { tag: "blank, dashes", value: " ", placeholder: "--:--:--", expect: "--:--:--" },
            { tag: "number, dashes", value: 3725, placeholder: "--:--:--", expect: "01:02:05" },
        ]
    }
    function test_format_seconds(data) {
        var text = data.placeholder === undefined ? Format.formatSeconds(data.value)
                                                  : Format.formatSeconds(data.value, data.placeholder)
        compare(text, data.expect)
    }

    // The record clock wakes when its text next changes, not more often.
    function test_ms_to_next_second_data() {
        return [
            { tag: "at the start", elapsed: 0, late: 0, expect: 1000 },
            { tag: "just before a second", elapsed: 999, late: 0, expect: 1 },
            { tag: "on a second", elapsed: 2000, late: 0, expect: 1000 },
            { tag: "between", elapsed: 1250.5, late: 0, expect: 749.5 },
            { tag: "late by 20 ms", elapsed: 1250, late: 20, expect: 770 },
            { tag: "an hour turns", elapsed: 3599999, late: 5, expect: 6 },
            { tag: "negative late counts as 0", elapsed: 100, late: -50, expect: 900 },
            { tag: "below zero", elapsed: -200, late: 0, expect: 1200 },
            { tag: "not a number", elapsed: NaN, late: 10, expect: 1010 },
        ]
    }
    function test_ms_to_next_second(data) {
        var delay = Format.msToNextSecond(data.elapsed, data.late)
        compare(delay, data.expect)
        if (isNaN(data.elapsed))
            return
        // The text stays until the turn and has changed where the clock wakes.
        var late = Math.max(0, data.late)
        var shown = Format.formatSeconds(data.elapsed / 1000)
        compare(Format.formatSeconds((data.elapsed + delay - late - 0.01) / 1000), shown)
        verify(Format.formatSeconds((data.elapsed + delay) / 1000) !== shown)
    }

    function test_clamp_data() {
        return [
            { tag: "inside", value: 0.4, low: 0, high: 1, expect: 0.4 },
            { tag: "below", value: -3, low: -1, high: 4, expect: -1 },
            { tag: "above", value: 9, low: -1, high: 4, expect: 4 },
            { tag: "at the bounds", value: 4, low: -1, high: 4, expect: 4 },
        ]
    }
    function test_clamp(data) {
        compare(Format.clamp(data.value, data.low, data.high), data.expect)
    }

    function test_clamp_keeps_not_a_number() {
        verify(isNaN(Format.clamp(NaN, 0, 1)))
    }

    function test_clamp01_data() {
        return [
            // saturating: the window's rule for its stored background
            // opacity, where only an infinity differs.
            { tag: "inside", value: 0.4, expect: 0.4, saturating: 0.4 },
            { tag: "above", value: 1.7, expect: 1, saturating: 1 },
            { tag: "below", value: -0.2, expect: 0, saturating: 0 },
            { tag: "text", value: "0.4", expect: 0.4, saturating: 0.4 },
            { tag: "blank text", value: " ", expect: 0, saturating: 0 },
            { tag: "null", value: null, expect: 0, saturating: 0 },
            { tag: "undefined", value: undefined, expect: 0, saturating: 0 },
            { tag: "NaN", value: NaN, expect: 0, saturating: 0 },
            { tag: "infinity", value: Infinity, expect: 0, saturating: 1 },
            { tag: "infinity as text", value: "Infinity", expect: 0, saturating: 1 },
            { tag: "minus infinity", value: -Infinity, expect: 0, saturating: 0 },
        ]
    }
    function test_clamp01(data) {
        compare(Format.clamp01(data.value), data.expect)
        compare(Format.clamp01Saturating(data.value), data.saturating)
    }

    function test_fill_alpha_data() {
        return [
            { tag: "product", o: 0.9, page: 0.5, expect: 0.45 },
            { tag: "clamped high", o: 1.5, page: 1, expect: 1 },
            { tag: "clamped low", o: 0.5, page: -1, expect: 0 },
            { tag: "page not a number", o: 0.5, page: NaN, expect: 0 },
            { tag: "opacity undefined", o: undefined, page: 1, expect: 0 },
        ]
    }
    function test_fill_alpha(data) {
        fuzzyCompare(Format.fillAlpha(data.o, data.page), data.expect, 1e-9)
    }

    function test_bg_color_data() {
        return [
            { tag: "colour", color: Qt.rgba(0.2, 0.4, 0.6, 1), o: 0.9, page: 0.5, r: 0.2, g: 0.4, b: 0.6, a: 0.45 },
            { tag: "hex text", color: "#ff0000", o: 1, page: 0.92, r: 1, g: 0, b: 0, a: 0.92 },
            { tag: "name", color: "white", o: 0.5, page: 1, r: 1, g: 1, b: 1, a: 0.5 },
            { tag: "own alpha replaced", color: Qt.rgba(0, 0, 1, 0.1), o: 1, page: 1, r: 0, g: 0, b: 1, a: 1 },
            { tag: "clamped", color: "black", o: 3, page: 1, r: 0, g: 0, b: 0, a: 1 },
            { tag: "page not a number", color: "black", o: 1, page: NaN, r: 0, g: 0, b: 0, a: 0 },
        ]
    }
    function test_bg_color(data) {
        var c = Theme.bgColor(data.color, data.o, data.page)
        fuzzyCompare(c.r, data.r, 0.004)
        fuzzyCompare(c.g, data.g, 0.004)
        fuzzyCompare(c.b, data.b, 0.004)
        fuzzyCompare(c.a, data.a, 0.004)
    }

    function test_bg_color_without_page_factor() {
        fuzzyCompare(Theme.bgColor("#336699", 0.7).a, 0.7, 0.004)
    }

    // The one colour that follows the palette's theme.
    function test_light_follows_palette() {
        var palette = GenToolbox.genPalette
        var before = palette.globalTheme
        palette.globalTheme = GenPalette.Light
        verify(Theme.light)
        palette.globalTheme = GenPalette.Dark
        verify(!Theme.light)
        palette.globalTheme = before
    }
}
