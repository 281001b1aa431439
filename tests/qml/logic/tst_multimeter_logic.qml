import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/toolsUI/multimeter/multimeterLogic.js" as Logic

// The multimeter page's rules, without the page.
TestCase {
    name: "MultimeterLogic"

    function test_mode_tables_data() {
        return [
            { tag: "voltage", mode: 1, index: 1, func: 0 },
            { tag: "resistance", mode: 2, index: 2, func: 1 },
            { tag: "capacitance", mode: 3, index: 3, func: 2 },
            { tag: "diode", mode: 4, index: 4, func: 3 },
            { tag: "buzzer", mode: 5, index: 5, func: 4 },
            { tag: "none", mode: 0, index: 0, func: 255 },
            { tag: "negative", mode: -1, index: 0, func: 255 },
            { tag: "six", mode: 6, index: 0, func: 255 },
            { tag: "fraction", mode: 2.5, index: 0, func: 255 },
            { tag: "undefined", mode: undefined, index: 0, func: 255 },
        ]
    }
    function test_mode_tables(data) {
        compare(Logic.modeIndex(data.mode), data.index)
        compare(Logic.gaugeFuncForMode(data.mode), data.func)
    }

    function test_mode_from_layer1_data() {
        return [
            { tag: "0", layer1: 0, mode: 1 },
            { tag: "1", layer1: 1, mode: 2 },
            { tag: "2", layer1: 2, mode: 3 },
            { tag: "3", layer1: 3, mode: 4 },
            { tag: "4", layer1: 4, mode: 5 },
            { tag: "5", layer1: 5, mode: 0 },
            { tag: "7", layer1: 7, mode: 0 },
            { tag: "255", layer1: 255, mode: 0 },
            { tag: "-1", layer1: -1, mode: 0 },
        ]
    }
    function test_mode_from_layer1(data) {
        compare(Logic.modeFromLayer1(data.layer1), data.mode)
    }

    // Round trip: the function a button sends selects that button again
    // when the instrument asks for it.
    function test_function_codes_round_trip() {
        for (var mode = 1; mode <= 5; ++mode)
            compare(Logic.modeFromLayer1(Logic.gaugeFuncForMode(mode)), mode)
    }

    function test_selection_after_report_data() {
        return [
            { tag: "first report", selected: 0, reported: 1, result: 1 },
            { tag: "report replaces voltage", selected: 1, reported: 2, result: 2 },
            { tag: "zero ignored", selected: 3, reported: 0, result: 3 },
            { tag: "negative ignored", selected: 3, reported: -2, result: 3 },
            { tag: "diode keeps buzzer", selected: 5, reported: 4, result: 5 },
            { tag: "diode keeps diode", selected: 4, reported: 4, result: 4 },
            { tag: "diode replaces voltage", selected: 1, reported: 4, result: 4 },
            { tag: "diode with none selected", selected: 0, reported: 4, result: 4 },
            { tag: "voltage replaces buzzer", selected: 5, reported: 1, result: 1 },
            { tag: "buzzer replaces diode", selected: 4, reported: 5, result: 5 },
            { tag: "unknown code taken as reported", selected: 2, reported: 9, result: 9 },
        ]
    }
    function test_selection_after_report(data) {
        compare(Logic.selectionAfterReport(data.selected, data.reported), data.result)
    }

    function test_selection_after_request_data() {
        return [
            { tag: "capacitance", selected: 1, layer0: 4, layer1: 2, result: 3 },
            { tag: "voltage", selected: 5, layer0: 4, layer1: 0, result: 1 },
            { tag: "unknown function", selected: 2, layer0: 4, layer1: 7, result: 2 },
            { tag: "no function", selected: 2, layer0: 4, layer1: 255, result: 2 },
            { tag: "other screen", selected: 2, layer0: 3, layer1: 0, result: 2 },
        ]
    }
    function test_selection_after_request(data) {
        compare(Logic.selectionAfterRequest(data.selected, data.layer0, data.layer1), data.result)
    }

    function test_effective_mode() {
        compare(Logic.effectiveMode(0, 3), 3)
        compare(Logic.effectiveMode(5, 4), 5)
        compare(Logic.effectiveMode(0, 0), 0)
    }

    function test_control_packet() {
        compare(Logic.controlPacketFor(1), [4, 0, 255, 255, 1])
        compare(Logic.controlPacketFor(5), [4, 4, 255, 255, 1])
        compare(Logic.controlPacketFor(0), null)
        compare(Logic.controlPacketFor(6), null)
    }

    function test_history_row_data() {
        return [
            { tag: "voltage record",
              entry: { id: "x", dateTime: "2026-12-18 10:00:00", VoltageValue: "5.017V", ResistanceValue: "",
                       CapacitanceValue: "", DiodeValue: "" },
              row: { id: "x", dateTime: "2026-12-18 10:00:00", VoltageValue: "5.017V", ResistanceValue: "--",
                     CapacitanceValue: "--", DiodeValue: "--" } },
            { tag: "keys missing",
              entry: { DiodeValue: "0.612V" },
              row: { id: "", dateTime: "", VoltageValue: "--", ResistanceValue: "--", CapacitanceValue: "--", DiodeValue: "0.612V" } },
            { tag: "null values",
              entry: { dateTime: null, VoltageValue: null, ResistanceValue: "1.2 kΩ" },
              row: { id: "", dateTime: "", VoltageValue: "--", ResistanceValue: "1.2 kΩ", CapacitanceValue: "--", DiodeValue: "--" } },
            { tag: "numbers as text",
              entry: { dateTime: 20261218, VoltageValue: 0 },
              row: { id: "", dateTime: "20261218", VoltageValue: "0", ResistanceValue: "--", CapacitanceValue: "--", DiodeValue: "--" } },
            { tag: "empty entry", entry: {},
              row: { id: "", dateTime: "", VoltageValue: "--", ResistanceValue: "--", CapacitanceValue: "--", DiodeValue: "--" } },
            { tag: "no entry", entry: null,
              row: { id: "", dateTime: "", VoltageValue: "--", ResistanceValue: "--", CapacitanceValue: "--", DiodeValue: "--" } },
        ]
    }
    function test_history_row(data) {
        var row = Logic.historyRow(data.entry)
        compare(Object.keys(row).sort(), Object.keys(data.row).sort())
        for (var key in data.row)
            compare(row[key], data.row[key], key)
    }

    function test_export_file_name_data() {
        return [
            { tag: "one-digit fields padded", date: new Date(2026, 2, 9, 7, 5, 1), name: "multimeter_records_20260309_070501.csv" },
            { tag: "last second of the year", date: new Date(2026, 11, 31, 23, 59, 59), name: "multimeter_records_20261231_235959.csv" },
            { tag: "midnight", date: new Date(2027, 0, 1, 0, 0, 0), name: "multimeter_records_20270101_000000.csv" },
        ]
    }
    function test_export_file_name(data) {
        compare(Logic.exportFileName(data.date), data.name)
    }

    function test_readout_texts() {
        compare(Logic.numericText(""), "--")
        compare(Logic.numericText(undefined), "--")
        compare(Logic.numericText("0.000"), "0.000")
        compare(Logic.unitText(""), " ")
        compare(Logic.unitText(null), " ")
        compare(Logic.unitText("kΩ"), "kΩ")
    }

    // A font of 100 px whose line is 136 px (ascent 107), digits 57 px
    // apart and 71 px high, fitted into boxes of several heights: the
    // dashes shrink with the font as the read-out's fitting shrinks it,
    // never below its minimum size (40 px), and stay on the digits' middle.
    function test_no_reading_dashes_data() {
        return [
            { tag: "box taller than the line", box: 200, scale: 1, centreY: 103.5 },
            { tag: "box as high as the line", box: 136, scale: 1, centreY: 71.5 },
            { tag: "half the line", box: 68, scale: 0.5, centreY: 35.75 },
            { tag: "below the minimum size", box: 20, scale: 0.4, centreY: 11.4 },
        ]
    }
    function test_no_reading_dashes(data) {
        var full = Logic.noReadingDashes(1000, 100, 40, 136, 107, 57, 71)
        // Most of a digit wide, a digit's stroke thick, a gap between.
        verify(full.width >= 0.7 * 57 && full.width <= 57, full.width)
        verify(full.thickness >= 0.12 * 71 && full.thickness <= 0.25 * 71, full.thickness)
        verify(full.gap > 0.2 * 57, full.gap)
        var d = Logic.noReadingDashes(data.box, 100, 40, 136, 107, 57, 71)
        verify(Math.abs(d.width - full.width * data.scale) <= 1, d.width)
        verify(Math.abs(d.thickness - full.thickness * data.scale) <= 1, d.thickness)
        verify(Math.abs(d.gap - full.gap * data.scale) <= 1, d.gap)
        fuzzyCompare(d.centreY, data.centreY, 1e-9)
        // A font not measured yet draws nothing.
        compare(Logic.noReadingDashes(data.box, 0, 40, 0, 0, 0, 0).width, 0)
    }

    // Page 800 x 600, menu 128 x 38.
    function test_menu_position_data() {
        return [
            { tag: "free", x: 100, y: 200, px: 100, py: 200 },
            { tag: "bottom right corner", x: 795, y: 598, px: 800 - 128 - 8, py: 600 - 38 - 8 },
            { tag: "right edge only", x: 700, y: 10, px: 664, py: 10 },
            { tag: "bottom edge only", x: 10, y: 580, px: 10, py: 554 },
            { tag: "left of the page", x: -20, y: -5, px: 0, py: 0 },
        ]
    }
    function test_menu_position(data) {
        var p = Logic.menuPosition(data.x, data.y, 800, 600, 128, 38)
        compare(p.x, data.px)
        compare(p.y, data.py)
    }

    function test_menu_position_on_a_page_smaller_than_the_menu() {
        var p = Logic.menuPosition(50, 50, 100, 30, 128, 38)
        compare(p.x, 0)
        compare(p.y, 0)
    }

    function test_model_update_data() {
        return [
            { tag: "both empty", old: [], now: [], kind: "same" },
            { tag: "first rows", old: [], now: ["a"], kind: "reload" },
            { tag: "cleared", old: ["b", "a"], now: [], kind: "reload" },
            { tag: "unchanged", old: ["b", "a"], now: ["b", "a"], kind: "same" },
            { tag: "one new", old: ["b", "a"], now: ["c", "b", "a"], kind: "prepend", count: 1 },
            { tag: "two new", old: ["b", "a"], now: ["d", "c", "b", "a"], kind: "prepend", count: 2 },
            { tag: "new at the cap", old: ["c", "b", "a"], now: ["d", "c", "b"], kind: "prepend", count: 1 },
            { tag: "first removed", old: ["c", "b", "a"], now: ["b", "a"], kind: "remove", row: 0 },
            { tag: "middle removed", old: ["c", "b", "a"], now: ["c", "a"], kind: "remove", row: 1 },
            { tag: "last removed", old: ["c", "b", "a"], now: ["c", "b"], kind: "remove", row: 2 },
            { tag: "reordered", old: ["c", "b", "a"], now: ["c", "a", "b"], kind: "reload" },
            { tag: "new and removed", old: ["c", "b", "a"], now: ["d", "c", "a"], kind: "reload" },
            { tag: "replaced", old: ["b", "a"], now: ["y", "x"], kind: "reload" },
            { tag: "rows without ids", old: ["", ""], now: ["", "", ""], kind: "reload" },
        ]
    }
    function test_model_update(data) {
        var u = Logic.modelUpdate(data.old, data.now)
        compare(u.kind, data.kind)
        if (data.count !== undefined)
            compare(u.count, data.count)
        if (data.row !== undefined)
            compare(u.row, data.row)
    }

    function test_row_of_record_data() {
        var rows = [{ id: "c" }, { id: "b" }, { id: "a" }]
        return [
            { tag: "moved down by new rows", rows: rows, id: "a", row: 0, result: 2 },
            { tag: "moved up", rows: rows, id: "c", row: 2, result: 0 },
            { tag: "unchanged", rows: rows, id: "b", row: 1, result: 1 },
            { tag: "gone", rows: rows, id: "z", row: 1, result: -1 },
            { tag: "empty table", rows: [], id: "a", row: 0, result: -1 },
            { tag: "no id: the row stands", rows: rows, id: "", row: 1, result: 1 },
        ]
    }
    function test_row_of_record(data) {
        compare(Logic.rowOfRecord(data.rows, data.id, data.row), data.result)
    }

    function test_deletable_row_data() {
        return [
            { tag: "first", row: 0, count: 3, result: 0 },
            { tag: "last", row: 2, count: 3, result: 2 },
            { tag: "stale", row: 3, count: 3, result: -1 },
            { tag: "empty table", row: 0, count: 0, result: -1 },
            { tag: "none", row: -1, count: 3, result: -1 },
        ]
    }
    function test_deletable_row(data) {
        compare(Logic.deletableRow(data.row, data.count), data.result)
    }

    function test_sizes() {
        // max(18 w, 0.42 h): the table keeps a usable height on a low page.
        fuzzyCompare(Logic.tableExpandedHeight(8, 1000), 420, 1e-9)
        fuzzyCompare(Logic.tableExpandedHeight(8, 200), 144, 1e-9)
        fuzzyCompare(Logic.readoutPanelHeight(true, 1000), 320, 1e-9)
        fuzzyCompare(Logic.readoutPanelHeight(false, 1000), 520, 1e-9)
        fuzzyCompare(Logic.numericPixelSize(1000, 300), 180, 1e-9)
        fuzzyCompare(Logic.numericPixelSize(400, 300), 72, 1e-9)
        fuzzyCompare(Logic.numericMinimumPixelSize(8), 40, 1e-9)
        fuzzyCompare(Logic.numericMinimumPixelSize(10), 44, 1e-9)
        fuzzyCompare(Logic.unitPixelSize(300, 8), 44, 1e-9)
        fuzzyCompare(Logic.unitPixelSize(100, 8), 20, 1e-9)
        fuzzyCompare(Logic.unitMinimumPixelSize(8), 22, 1e-9)
        fuzzyCompare(Logic.unitMinimumPixelSize(12), 26.4, 1e-9)
    }
}
