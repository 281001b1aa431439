import QtQuick 2.15
import QtTest 1.15
import "../../qml_support"
import GenToolbox 1.0
import GenTool.GenPalette 1.0
import GenControl.ScreenTools 1.0
import Qt.labs.platform 1.1 as Platform
import "../../qml_support/layoutCheck.js" as Layout
import "../../qml_support/settle.js" as Settle

// The multimeter page against the real toolbox and link, with a simulated
// instrument built for these tests (no demo readings getting in the way).
Item {
    id: scene
    width: 1000
    height: 720

    ShownTestCase {
        id: testCase
        name: "MultimeterPage"

        readonly property string devicePath: "sim-multimeter-page"
        readonly property var hidLink: GenToolbox.hidLink
        property var page: null

        SignalSpy {
            id: requestSpy
            target: GenToolbox.hidLink
            signalName: "uiControlRequested"
        }
        SignalSpy {
            id: tableSpy
            target: GenToolbox.hidLink
            signalName: "multimeterCurrentTableChanged"
        }

        // What the instrument receives for a function button: report number 0,
        // then type 0x10, length 0x40, direction 1, screen 4, the function and
        // two unused layers, zero padded to 64 bytes.
        function expectedButtonReport(func) {
            var b = [0x00, 0x00, 0x10, 0x40, 0x01, 0x04, func, 0xFF, 0xFF]
            while (b.length < 65)
                b.push(0)
            return b.map(function (v) { return (v < 16 ? "0" : "") + v.toString(16).toUpperCase() }).join(" ")
        }

        function createPage(pageHeight) {
            var component = Qt.createComponent("qrc:/qml/toolsUI/MultimeterGauge.qml")
            compare(component.status, Component.Ready, component.errorString())
            var p = createTemporaryObject(component, scene, { width: scene.width,
                                                              height: pageHeight === undefined ? scene.height : pageHeight })
            verify(p !== null)
            page = p
            return p
        }

        function item(name) {
            var found = findChild(page, name)
            verify(found !== null, "no item " + name)
            return found
        }

        // Queues the packets and waits until the link has handled all of them.
        function instrumentSends(mode, text, count) {
            var before = SimScenario.packetsRead(devicePath)
            var n = count === undefined ? 1 : count
            for (var i = 0; i < n; ++i)
                verify(SimScenario.queueMultimeter(devicePath, mode, text))
            tryVerify(function () { return SimScenario.packetsRead(devicePath) >= before + n }, 5000)
            // The worker hands packets over as queued calls; the last one has
            // been handled once the link shows its function and text (the
            // text alone may already be showing: an empty reading in another
            // function, left by the case before).
            var shown = text.replace("Ohm", "Ω")
            tryVerify(function () { return hidLink.multimeterMode === mode && hidLink.multimeterValue === shown }, 5000,
                      "the link never showed function " + mode + " \"" + shown + "\"")
            wait(0)
        }

        // A reading held for five packets becomes one record.
        function record(mode, text) {
            var rows = hidLink.multimeterCurrentTable.length
            instrumentSends(mode, text, 5)
            tryVerify(function () { return hidLink.multimeterCurrentTable.length === rows + 1 }, 5000,
                      "no record of " + text)
        }

        function table() { return item("historyTable") }

        // Layouts place items on whole pixels.
        function tryHeight(target, wanted) {
            tryVerify(function () { return Math.abs(target.height - wanted) < 1 }, 3000,
                      target.objectName + " height " + target.height + ", wanted " + wanted)
        }

        // The centre of a row's cell in the table's own coordinates.
        function rowPoint(row) {
            var t = table()
            var y = 40 + 50 * row + 25
            compare(t.rowAt(60, y), row, "row " + row + " is not at y " + y)
            return Qt.point(60, y)
        }

        function initTestCase() {
            SimScenario.reset()
            SimScenario.addInterface(devicePath)
            tryCompare(hidLink, "connected", true, 15000)
            compare(SimScenario.openHandleCount(devicePath), 1)
            // Nothing stored yet: the table starts shown.
            compare(GenToolbox.genSettings.bValue("historyTableVisible", false, "multimeterGauge"), false)
            createPage()
            compare(item("tableToggleBtn").arrowTurned, true)
        }

        function init() {
            // No function reported, no reading tracked, no records.
            instrumentSends(0, "")
            hidLink.clearMultimeterCurrentTable()
            SimScenario.clearWrittenReports(devicePath)
            GenApp.setLanguage(0)
            GenToolbox.genPalette.globalTheme = GenPalette.Dark
            requestSpy.clear()
            tableSpy.clear()
            createPage()
        }

        function test_buttons_send_the_function_data() {
            return [
                { tag: "voltage", mode: 1, func: 0, label: "电压档" },
                { tag: "resistance", mode: 2, func: 1, label: "电阻档" },
                { tag: "capacitance", mode: 3, func: 2, label: "电容档" },
                { tag: "diode", mode: 4, func: 3, label: "二极管档" },
                { tag: "buzzer", mode: 5, func: 4, label: "蜂鸣档" },
            ]
        }
        function test_buttons_send_the_function(data) {
            mouseClick(item("modeButton" + data.mode))
            tryVerify(function () { return SimScenario.writtenReports(devicePath).length === 1 }, 3000)
            compare(SimScenario.writtenReports(devicePath)[0], expectedButtonReport(data.func))
            compare(item("functionBar").activeMode, data.mode)
            compare(item("modeLabelText").text, data.label)
            for (var m = 1; m <= 5; ++m)
                compare(item("modeButton" + m).active, m === data.mode, "button " + m)
        }

        function test_chosen_buzzer_survives_a_diode_report() {
            mouseClick(item("modeButton5"))
            instrumentSends(4, "0.612V")
            compare(hidLink.multimeterMode, 4)
            compare(item("functionBar").activeMode, 5)
            verify(item("modeButton5").active)
            verify(!item("modeButton4").active)
            compare(item("modeLabelText").text, "蜂鸣档")

            instrumentSends(1, "5.017V")
            compare(item("functionBar").activeMode, 1)
            verify(item("modeButton1").active)
            compare(item("modeLabelText").text, "电压档")
            compare(item("numericText").text, "5.017")
            compare(item("unitText").text, "V")
        }

        function test_mode_zero_changes_nothing() {
            // Before any selection the read-out follows the reported mode.
            compare(item("functionBar").activeMode, 0)
            compare(item("modeLabelText").text, "禁用")
            for (var m = 1; m <= 5; ++m)
                verify(!item("modeButton" + m).active)

            mouseClick(item("modeButton2"))
            instrumentSends(0, "1.000 kOhm")
            compare(item("functionBar").activeMode, 2)
            compare(item("modeLabelText").text, "电阻档")
            verify(item("modeButton2").active)
        }

        function test_instrument_screen_request() {
            mouseClick(item("modeButton1"))
            verify(SimScenario.queueUiControl(devicePath, 2, 4, 7))
            requestSpy.wait(10000)
            compare(item("functionBar").activeMode, 1)

            verify(SimScenario.queueUiControl(devicePath, 2, 4, 2))
            tryCompare(requestSpy, "count", 2, 10000)
            compare(item("functionBar").activeMode, 3)
            verify(item("modeButton3").active)
            compare(item("modeLabelText").text, "电容档")
            // Another screen is the main window's business, not this page's.
            verify(SimScenario.queueUiControl(devicePath, 2, 3, 0))
            tryCompare(requestSpy, "count", 3, 10000)
            compare(item("functionBar").activeMode, 3)
            // The page answers nothing beyond the one button press.
            compare(SimScenario.writtenReports(devicePath).length, 1)
        }

        // Layouts place their children when the window polishes them, on its
        // way to the next frame: wait until no item from target up to the
        // scene still has a polish pending.
        function waitForLayout(target) {
            for (var pass = 0; pass < 10; ++pass) {
                var pending = false
                for (var it = target; it !== null; it = it.parent) {
                    if (isPolishScheduled(it)) {
                        pending = true
                        verify(waitForItemPolished(it, 5000), "no layout of " + it)
                    }
                }
                if (!pending)
                    return
            }
            fail("layouts keep asking to be redone")
        }

        // Where an item stands on the page, as the user sees it.
        function pageBox(target) {
            var p = target.mapToItem(page, 0, 0)
            return Qt.rect(p.x, p.y, target.width, target.height)
        }

        function test_empty_reading_keeps_the_layout() {
            instrumentSends(1, "3.302V")
            var numeric = item("numericText")
            var unit = item("unitText")
            compare(numeric.text, "3.302")
            compare(unit.text, "V")
            waitForLayout(unit)
            waitForLayout(numeric)
            var unitBox = pageBox(unit)
            var numericBox = pageBox(numeric)
            // Laid out: both sit inside the page, the unit below the number.
            verify(unit.height > 0 && numeric.height > 0)
            verify(unitBox.y >= 0 && unitBox.y + unitBox.height <= page.height, JSON.stringify(unitBox))
            verify(numericBox.y >= 0 && unitBox.y + unitBox.height > numericBox.y + numericBox.height / 2,
                   JSON.stringify(numericBox) + " " + JSON.stringify(unitBox))

            instrumentSends(1, "")
            compare(numeric.text, "--")
            compare(unit.text, " ")
            waitForLayout(unit)
            waitForLayout(numeric)
            compare(pageBox(unit), unitBox)
            compare(pageBox(numeric), numericBox)
        }

        // The value-coloured ink inside box (image coordinates), as runs of
        // neighbouring columns that hold some: one run per glyph or dash.
        function inkRuns(image, box) {
            var runs = []
            var current = null
            for (var x = Math.ceil(box.x); x < box.x + box.width; ++x) {
                var top = -1
                var bottom = -1
                for (var y = Math.ceil(box.y); y < box.y + box.height; ++y) {
                    var c = image.pixel(x, y)
                    if (c.r > 0.75 && c.g > 0.75 && c.b > 0.75) {
                        if (top < 0)
                            top = y
                        bottom = y
                    }
                }
                if (top < 0) {
                    current = null
                } else if (current === null) {
                    current = { left: x, right: x, top: top, bottom: bottom }
                    runs.push(current)
                } else {
                    current.right = x
                    current.top = Math.min(current.top, top)
                    current.bottom = Math.max(current.bottom, bottom)
                }
            }
            return runs.map(function (r) {
                return { left: r.left, width: r.right - r.left + 1, top: r.top, height: r.bottom - r.top + 1,
                         middle: (r.top + r.bottom + 1) / 2 }
            })
        }

        // With no instrument the read-out shows "--" as two dashes of its
        // digits' size where its digits stand (a hyphen of that font is a
        // third of a digit wide: two small bars in a large panel), at the
        // page sizes of a 1280 x 800 and a 900 x 620 window, in both
        // languages.
        function test_no_reading_dashes_read_at_the_digits_size_data() {
            return [
                { tag: "Chinese, 1280 x 800", language: 0, width: 1180, height: 720 },
                { tag: "English, 1280 x 800", language: 1, width: 1180, height: 720 },
                { tag: "Chinese, 900 x 620", language: 0, width: 800, height: 540 },
                { tag: "English, 900 x 620", language: 1, width: 800, height: 540 },
            ]
        }
        function test_no_reading_dashes_read_at_the_digits_size(data) {
            GenApp.setLanguage(data.language)
            var win = createTemporaryQmlObject("import QtQuick 2.15; import QtQuick.Window 2.15; Window { visible: true }",
                                               scene)
            win.width = data.width
            win.height = data.height
            var component = Qt.createComponent("qrc:/qml/toolsUI/MultimeterGauge.qml")
            var p = component.createObject(win.contentItem, { width: data.width, height: data.height })
            verify(p !== null)
            page = p
            try {
                var numeric = item("numericText")
                // Digits first, in the same box: what the dashes must match.
                instrumentSends(1, "88")
                compare(numeric.text, "88")
                waitForLayout(numeric)
                waitForRendering(p)
                var box = numeric.mapToItem(p, 0, 0)
                box = Qt.rect(box.x, box.y, numeric.width, numeric.height)
                var digits = inkRuns(grabImage(p), box)
                compare(digits.length, 2, JSON.stringify(digits))

                verify(SimScenario.unplug(devicePath))
                tryCompare(hidLink, "connected", false, 5000)
                compare(numeric.text, "--")
                compare(findChild(p, "connectionText").text, data.language === 0 ? "未连接" : "Not Connected")
                waitForRendering(p)
                var dashes = inkRuns(grabImage(p), box)
                compare(dashes.length, 2, JSON.stringify(dashes))
                var report = "digits " + JSON.stringify(digits) + ", dashes " + JSON.stringify(dashes)
                for (var i = 0; i < 2; ++i) {
                    var d = dashes[i]
                    var digit = digits[i]
                    // Most of a digit wide, as thick as a digit's stroke, and
                    // a dash: far wider than high.
                    verify(d.width >= 0.7 * digit.width, report)
                    verify(d.width <= 1.2 * digit.width, report)
                    verify(d.height >= 0.12 * digit.height, report)
                    verify(d.width >= 3 * d.height, report)
                    // Across the digits' middle, not at their foot or top.
                    verify(Math.abs(d.middle - digit.middle) <= 0.15 * digit.height, report)
                }
                // Centred in the read-out box, as the digits are.
                var centre = (dashes[0].left + dashes[1].left + dashes[1].width) / 2
                verify(Math.abs(centre - (box.x + box.width / 2)) <= 3, report + " box " + JSON.stringify(box))
                // Two dashes, not one bar: a gap between them.
                verify(dashes[1].left - (dashes[0].left + dashes[0].width) >= 0.15 * digits[0].height, report)
            } finally {
                GenApp.setLanguage(0)
                p.destroy()
                page = null
                if (!hidLink.connected) {
                    verify(SimScenario.replug(devicePath))
                    tryCompare(hidLink, "connected", true, 15000)
                }
            }
        }

        function test_records_fill_the_table() {
            record(1, "1.234V")
            record(2, "47.10 kOhm")
            var t = table()
            tryCompare(t, "rowCount", 2)
            // Newest first; the other columns of a row show "--".
            var newest = t.model.get(0)
            compare(newest.ResistanceValue, "47.10 kΩ")
            compare(newest.VoltageValue, "--")
            compare(newest.CapacitanceValue, "--")
            compare(newest.DiodeValue, "--")
            verify(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(newest.dateTime), newest.dateTime)
            compare(t.model.get(1).VoltageValue, "1.234V")
            tryVerify(function () { return findChild(t, "cell_0_2") !== null })
            compare(findChild(t, "cell_0_2").text, "47.10 kΩ")
            compare(findChild(t, "cell_0_1").text, "--")
            compare(findChild(t, "cell_1_1").text, "1.234V")
        }

        function test_clear_forgets_recent_readings() {
            record(1, "1.234V")
            // The probes come off and go back on: the same reading again is
            // an equivalent of the one just recorded and is not recorded...
            instrumentSends(1, "OL")
            instrumentSends(1, "1.234V", 5)
            compare(hidLink.multimeterCurrentTable.length, 1)
            // ...until the table is cleared, which forgets what was recent.
            instrumentSends(1, "OL")
            mouseClick(item("clearBtn"))
            tryCompare(table(), "rowCount", 0)
            instrumentSends(1, "1.234V", 4)
            compare(hidLink.multimeterCurrentTable.length, 0)
            instrumentSends(1, "1.234V", 1)
            tryCompare(table(), "rowCount", 1)
            compare(table().model.get(0).VoltageValue, "1.234V")
        }

        function test_context_menu_stays_inside_the_page() {
            record(2, "1.000 kOhm")
            var t = table()
            tryCompare(t, "rowCount", 1)
            var menu = item("contextMenuPanel")
            // A right click on the row, at the table's right end.
            var p = rowPoint(0)
            mouseClick(t, t.width - 4, p.y, Qt.RightButton)
            verify(menu.visible)
            compare(item("contextMenuPanel").row, 0)
            compare(t.currentRow, 0)
            verify(menu.x + menu.width <= page.width - 8)

            // Opened at the page's bottom-right corner.
            mouseClick(page, 5, 5) // closes it
            verify(!menu.visible)
            var corner = page.mapToItem(null, page.width - 2, page.height - 2)
            page.showTableContextMenu(0, corner.x, corner.y)
            verify(menu.visible)
            compare(menu.x, page.width - menu.width - 8)
            compare(menu.y, page.height - menu.height - 8)

            // What is drawn there is the menu: its fill, not the page's.
            var image = grabImage(page)
            var fill = image.pixel(menu.x + menu.width / 2, menu.y + menu.height - 2)
            compare(Qt.colorEqual(fill, page.pageTop), true, "menu fill " + fill)
        }

        // In a window at 24 % background opacity the menu stays opaque: its
        // pixels are the menu's own fill at full alpha, not the rows below.
        function test_context_menu_is_opaque_at_low_window_opacity() {
            var win = createTemporaryQmlObject("import QtQuick 2.15; import QtQuick.Window 2.15; "
                                               + "Window { width: 1000; height: 720; visible: true; color: \"transparent\"; "
                                               + "property real windowBackgroundOpacity: 0.24 }", scene)
            var component = Qt.createComponent("qrc:/qml/toolsUI/MultimeterGauge.qml")
            var p = component.createObject(win.contentItem, { width: 1000, height: 720 })
            verify(p !== null)
            page = p
            compare(p.pageBackgroundOpacity, 0.24)
            record(2, "1.000 kOhm")
            record(2, "2.000 kOhm")
            var t = table()
            tryCompare(t, "rowCount", 2)
            var row = findChild(t, "cell_0_0")
            tryVerify(function () { return row !== null && row.width > 0 })
            // Over the first row's text.
            var at = row.mapToItem(p, row.width / 2, row.height / 2)
            p.showTableContextMenu(0, p.mapToItem(null, at.x - 10, at.y - 10).x, p.mapToItem(null, at.x - 10, at.y - 10).y)
            var menu = item("contextMenuPanel")
            verify(menu.visible)
            waitForRendering(p)
            var image = grabImage(p)
            var checked = 0
            for (var dx = 0.25; dx < 1; dx += 0.25) {
                var px = image.pixel(menu.x + dx * menu.width, menu.y + menu.height - 3)
                verify(px.a > 0.99, "menu pixel alpha " + px.a)
                verify(Qt.colorEqual(px, p.pageTop), "menu fill " + px)
                ++checked
            }
            compare(checked, 3)
            p.destroy()
            page = null
        }

        function test_right_click_below_the_last_row_does_nothing() {
            record(2, "1.000 kOhm")
            var t = table()
            tryCompare(t, "rowCount", 1)
            var y = 40 + 50 + 40
            verify(y < t.height - 10)
            compare(t.rowAt(60, y), -1)
            mouseClick(t, 60, y, Qt.RightButton)
            verify(!item("contextMenuPanel").visible)
            compare(item("contextMenuPanel").row, -1)
            // The header is no row either.
            mouseClick(t, 60, 20, Qt.RightButton)
            verify(!item("contextMenuPanel").visible)
        }

        function test_delete_item_removes_the_row() {
            record(2, "1.000 kOhm")
            record(2, "2.000 kOhm")
            record(2, "3.000 kOhm")
            var t = table()
            tryCompare(t, "rowCount", 3)
            var p = rowPoint(1)
            mouseClick(t, p.x, p.y, Qt.RightButton)
            verify(item("contextMenuPanel").visible)
            tableSpy.clear()
            mouseClick(item("deleteItem"))
            tryCompare(t, "rowCount", 2)
            compare(tableSpy.count, 1)
            compare(t.model.get(0).ResistanceValue, "3.000 kΩ")
            compare(t.model.get(1).ResistanceValue, "1.000 kΩ")
            verify(!item("contextMenuPanel").visible)
            compare(item("contextMenuPanel").row, -1)
        }

        // New readings arrive at the top while the menu is open: the menu
        // stays with the record it was opened on.
        function test_delete_follows_the_record_when_rows_move() {
            record(2, "1.000 kOhm")
            record(2, "2.000 kOhm")
            var t = table()
            tryCompare(t, "rowCount", 2)
            var p = rowPoint(1)
            mouseClick(t, p.x, p.y, Qt.RightButton)
            compare(item("contextMenuPanel").row, 1)
            record(2, "3.000 kOhm")
            tryCompare(t, "rowCount", 3)
            compare(item("contextMenuPanel").row, 2)
            compare(t.currentRow, 2)
            mouseClick(item("deleteItem"))
            tryCompare(t, "rowCount", 2)
            compare(t.model.get(0).ResistanceValue, "3.000 kΩ")
            compare(t.model.get(1).ResistanceValue, "2.000 kΩ")
        }

        // The record under the menu is gone (the table shrank meanwhile):
        // "Delete Item" only closes the menu.
        function test_delete_with_a_stale_row_only_closes() {
            record(2, "1.000 kOhm")
            record(2, "2.000 kOhm")
            var t = table()
            tryCompare(t, "rowCount", 2)
            var p = rowPoint(1)
            mouseClick(t, p.x, p.y, Qt.RightButton)
            compare(item("contextMenuPanel").row, 1)
            hidLink.removeMultimeterCurrentTableRow(1)
            tryCompare(t, "rowCount", 1)
            compare(item("contextMenuPanel").row, -1)
            tableSpy.clear()
            mouseClick(item("deleteItem"))
            verify(!item("contextMenuPanel").visible)
            compare(item("contextMenuPanel").row, -1)
            wait(50)
            compare(tableSpy.count, 0)
            compare(t.rowCount, 1)
            compare(t.model.get(0).ResistanceValue, "2.000 kΩ")
        }

        // The rows drawn highlighted (the selected row's accent border).
        function highlightedRows() {
            var t = table()
            var rows = []
            for (var r = 0; r < t.rowCount; ++r) {
                var band = findChild(t, "row_" + r)
                if (band !== null && band.visible && Qt.colorEqual(band.border.color, page.highlightTextColor))
                    rows.push(r)
            }
            return rows
        }
        function cellText(row, column) {
            var cell = findChild(table(), "cell_" + row + "_" + column)
            return cell === null ? null : cell.text
        }

        // A record chosen with the pointer keeps its highlight while new
        // readings push it down and other records are deleted; once it is
        // gone nothing is highlighted.
        function test_highlight_stays_on_the_chosen_record() {
            record(2, "1.000 kOhm")
            record(2, "2.000 kOhm")
            record(2, "3.000 kOhm")
            var t = table()
            tryCompare(t, "rowCount", 3)
            var p = rowPoint(1)
            mouseClick(t, p.x, p.y)
            tryVerify(function () { return highlightedRows().length === 1 }, 3000)
            compare(highlightedRows(), [1])
            compare(cellText(1, 2), "2.000 kΩ")
            var chosenTime = cellText(1, 0)
            verify(chosenTime !== "" && chosenTime !== null)

            // Two new stable readings on top.
            record(2, "4.000 kOhm")
            record(1, "5.000V")
            tryCompare(t, "rowCount", 5)
            tryVerify(function () { return cellText(4, 2) === "1.000 kΩ" }, 3000)
            compare(highlightedRows(), [3])
            compare(cellText(3, 2), "2.000 kΩ")
            compare(cellText(3, 0), chosenTime)
            compare(t.currentRow, 3)

            // A newer record deleted: the chosen one moves up, its highlight with it.
            hidLink.removeMultimeterCurrentTableRow(0)
            tryCompare(t, "rowCount", 4)
            tryVerify(function () { return cellText(3, 2) === "1.000 kΩ" }, 3000)
            compare(highlightedRows(), [2])
            compare(cellText(2, 2), "2.000 kΩ")

            // The chosen record deleted: no row takes its highlight, also
            // not when the next reading arrives.
            hidLink.removeMultimeterCurrentTableRow(2)
            tryCompare(t, "rowCount", 3)
            tryVerify(function () { return cellText(2, 2) === "1.000 kΩ" }, 3000)
            compare(highlightedRows(), [])
            compare(t.currentRow, -1)
            record(2, "6.000 kOhm")
            tryCompare(t, "rowCount", 4)
            tryVerify(function () { return cellText(0, 2) === "6.000 kΩ" }, 3000)
            compare(highlightedRows(), [])
        }

        // A CSV file's lines as lists of fields (RFC 4180: quoted fields may
        // hold commas, doubled quotes and line breaks).
        function parseCsv(text) {
            var rows = []
            var row = []
            var f = ""
            var quoted = false
            for (var i = 0; i < text.length; ++i) {
                var ch = text[i]
                if (quoted) {
                    if (ch === "\"" && text[i + 1] === "\"") {
                        f += "\""
                        ++i
                    } else if (ch === "\"") {
                        quoted = false
                    } else {
                        f += ch
                    }
                } else if (ch === "\"") {
                    quoted = true
                } else if (ch === ",") {
                    row.push(f)
                    f = ""
                } else if (ch === "\r" && text[i + 1] === "\n") {
                    row.push(f)
                    rows.push(row)
                    row = []
                    f = ""
                    ++i
                } else {
                    f += ch
                }
            }
            if (f !== "" || row.length > 0) {
                row.push(f)
                rows.push(row)
            }
            return rows
        }

        // The pointer over the export status until its tool tip shows: the
        // file dialog's window, closing, may take the first hover away.
        function hoverUntilTipOpens() {
            var area = item("exportStatusArea")
            var tip = item("exportPathTip")
            var step = 0
            tryVerify(function () {
                mouseMove(area, 5 + (step++ % 2), area.height / 2)
                return tip.opened
            }, 5000, "no tool tip over the export status")
        }

        // A folder of its own for a test's exports, empty.
        function exportsFolder(name) {
            var folder = page.exportFolder.replace("file://", "") + "/test_exports/" + name
            verify(SimScenario.writeTextFile(folder + "/.made", ""))
            return folder
        }

        // The menu's "Export CSV", pressed with the pointer on a row, opens
        // the save dialog on a new stamped name in the program's folder; the
        // file chosen there holds the table's rows, in the table's order.
        function test_export_csv_writes_the_table_rows() {
            record(1, "1.234V")
            record(2, "47.10 kOhm")
            record(3, "10.2 nF")
            record(4, "0.612V")
            var t = table()
            tryCompare(t, "rowCount", 4)
            var p = rowPoint(2)
            mouseClick(t, p.x, p.y, Qt.RightButton)
            verify(item("contextMenuPanel").visible)
            compare(findChild(item("exportItem"), "label").text, "导出 CSV")
            mouseClick(item("exportItem"))
            verify(!item("contextMenuPanel").visible)
            var dialog = item("exportDialog")
            tryCompare(dialog, "visible", true)
            // What the product proposes: its documents folder and a stamped name.
            verify(String(dialog.folder).endsWith("/Documents/Ampliq"), dialog.folder)
            compare(String(dialog.folder), page.exportFolder)
            var proposed = String(dialog.currentFile)
            verify(proposed.indexOf(page.exportFolder + "/") === 0, proposed)
            verify(/\/multimeter_records_\d{8}_\d{6}\.csv$/.test(proposed), proposed)
            compare(dialog.fileMode, Platform.FileDialog.SaveFile)
            compare(dialog.nameFilters, ["CSV 文件 (*.csv)"])

            var folder = exportsFolder("rows")
            var path = folder + "/记录 1.csv"
            dialog.currentFile = "file://" + path
            dialog.accept()
            tryCompare(dialog, "visible", false)
            var status = item("exportStatus")
            compare(status.text, "已导出 4 条记录：记录 1.csv")
            // A written file: the status in the highlight colour, underlined
            // as a link to its folder.
            verify(Qt.colorEqual(status.color, page.highlightTextColor))
            compare(status.font.underline, true)
            // The whole path in the status's tool tip, the file shown in its
            // folder on a click.
            hoverUntilTipOpens()
            compare(item("exportPathTip").text, path)
            // The real reveal is wired to the link: with no path it does nothing.
            compare(page.revealPath(""), false)
            var revealed = []
            page.revealPath = function (f) { revealed.push(f); return true }
            mouseClick(item("exportStatusArea"))
            compare(revealed, [path])

            var lines = parseCsv(SimScenario.readTextFile(path))
            compare(lines[0], ["time", "value", "unit", "mode"])
            compare(lines.length, 1 + t.rowCount)
            var modes = ["", "voltage", "resistance", "capacitance", "diode/buzzer"]
            for (var r = 0; r < t.rowCount; ++r) {
                var cells = []
                for (var c = 0; c < 5; ++c) {
                    var cell = findChild(t, "cell_" + r + "_" + c)
                    verify(cell !== null, "cell " + r + "," + c)
                    cells.push(cell.text)
                }
                var line = lines[1 + r]
                compare(line[0], cells[0], "time of row " + r)
                var column = -1
                for (var k = 1; k < 5; ++k)
                    if (cells[k] !== "--")
                        column = k
                verify(column > 0, "row " + r + " has no value")
                compare(line[3], modes[column], "mode of row " + r)
                compare(line[1] + line[2], cells[column].replace(/ /g, ""), "value and unit of row " + r)
            }
            compare(lines[2][1], "10.2")
            compare(lines[2][2], "nF")
            compare(SimScenario.folderEntries(folder), [".made", "记录 1.csv"])
        }

        // A folder that cannot be written to (a plain file stands where it
        // should be): the page says so in the interface's language, and
        // nothing is written, no temporary file either. A full disk has its
        // own message.
        function test_export_to_an_unwritable_folder_data() {
            return [
                { tag: "Chinese", language: 0,
                  refused: "无法写入该文件夹，请另选一个。未保存任何内容。",
                  full: "磁盘已满，未保存任何内容。请释放空间或选择其他磁盘。" },
                { tag: "English", language: 1,
                  refused: "Cannot write to this folder: choose another. Nothing was saved.",
                  full: "The disk is full: nothing was saved. Free some space or choose another disk." },
            ]
        }
        function test_export_to_an_unwritable_folder(data) {
            GenApp.setLanguage(data.language)
            try {
                createPage()
                record(1, "1.234V")
                var t = table()
                tryCompare(t, "rowCount", 1)
                var folder = exportsFolder("refused_" + data.language)
                verify(SimScenario.writeTextFile(folder + "/blocker", "not a folder"))
                var path = folder + "/blocker/records.csv"
                var p = rowPoint(0)
                mouseClick(t, p.x, p.y, Qt.RightButton)
                mouseClick(item("exportItem"))
                var dialog = item("exportDialog")
                tryCompare(dialog, "visible", true)
                dialog.currentFile = "file://" + path
                dialog.accept()
                tryCompare(dialog, "visible", false)
                var status = item("exportStatus")
                compare(status.text, data.refused)
                verify(Qt.colorEqual(status.color, page.warningColor))
                compare(status.font.underline, false)
                // The path is in the tool tip; a click reveals nothing.
                hoverUntilTipOpens()
                compare(item("exportPathTip").text, path)
                var revealed = []
                page.revealPath = function (f) { revealed.push(f); return true }
                mouseClick(item("exportStatusArea"))
                compare(revealed, [])
                compare(SimScenario.folderEntries(folder), [".made", "blocker"])
                compare(SimScenario.readTextFile(folder + "/blocker"), "not a folder")

                compare(page.exportMessage({ ok: false, reason: "diskFull", path: "/media/stick/r.csv", rows: 1 }), data.full)
            } finally {
                GenApp.setLanguage(0)
            }
        }

        // The save dialog is Qt's own (widgets, with no desktop dialog
        // service): its labels and buttons speak the interface's language.
        function test_export_dialog_speaks_the_interface_language_data() {
            return [
                { tag: "Chinese", language: 0, texts: ["导出 CSV", "查找范围：", "保存(&S)", "取消"] },
                { tag: "English", language: 1, texts: ["Export CSV", "Look in:", "&Save", "Cancel"] },
            ]
        }
        function test_export_dialog_speaks_the_interface_language(data) {
            GenApp.setLanguage(data.language)
            try {
                createPage()
                record(1, "1.234V")
                var t = table()
                tryCompare(t, "rowCount", 1)
                var p = rowPoint(0)
                mouseClick(t, p.x, p.y, Qt.RightButton)
                mouseClick(item("exportItem"))
                var dialog = item("exportDialog")
                tryCompare(dialog, "visible", true)
                tryVerify(function () { return TestBench.shownDialogTexts().length > 0 }, 5000, "no dialog on screen")
                var shown = TestBench.shownDialogTexts()
                for (var i = 0; i < data.texts.length; ++i)
                    verify(shown.indexOf(data.texts[i]) >= 0, data.texts[i] + " not in " + JSON.stringify(shown))
                dialog.reject()
                tryCompare(dialog, "visible", false)
                compare(TestBench.shownDialogTexts(), [])
                compare(hidLink.multimeterCurrentTable.length, 1)
            } finally {
                GenApp.setLanguage(0)
            }
        }

        function test_a_click_elsewhere_closes_the_menu_data() {
            return [
                { tag: "left", button: Qt.LeftButton },
                { tag: "right", button: Qt.RightButton },
            ]
        }
        function test_a_click_elsewhere_closes_the_menu(data) {
            record(2, "1.000 kOhm")
            var t = table()
            tryCompare(t, "rowCount", 1)
            var p = rowPoint(0)
            mouseClick(t, p.x, p.y, Qt.RightButton)
            verify(item("contextMenuPanel").visible)
            // On a function button: closes the menu and presses nothing.
            mouseClick(item("modeButton3"), 10, 10, data.button)
            verify(!item("contextMenuPanel").visible)
            compare(SimScenario.writtenReports(devicePath).length, 0)
            compare(t.rowCount, 1)
        }

        function test_table_toggle_is_stored() {
            var panel = item("historyTablePanel")
            var toggle = item("tableToggleBtn")
            tryHeight(panel, page.historyTableExpandedHeight)
            compare(findChild(toggle, "label").text, "隐藏记录")
            var shownPanelHeight = item("topPanelRow").height

            mouseClick(toggle)
            compare(item("tableToggleBtn").arrowTurned, false)
            compare(GenToolbox.genSettings.bValue("historyTableVisible", true, "multimeterGauge"), false)
            tryHeight(panel, 0)
            tryCompare(table(), "opacity", 0)
            compare(findChild(toggle, "label").text, "显示记录")
            tryHeight(item("topPanelRow"), 0.52 * page.height)
            verify(item("topPanelRow").height > shownPanelHeight)
            // The freed height stays below the tool row: the parts keep their
            // places one below the other at the top of the page.
            var bar = item("functionBar")
            fuzzyCompare(bar.mapToItem(page, 0, 0).y,
                         item("topPanelRow").mapToItem(page, 0, item("topPanelRow").height).y + 1.2 * ScreenTools.defaultFontPixelWidth, 1)
            fuzzyCompare(item("toolRow").height, 3.2 * ScreenTools.defaultFontPixelWidth, 0.5)
            fuzzyCompare(item("functionBar").height, 6.6 * ScreenTools.defaultFontPixelWidth, 0.5)

            // A new page (the next visit or the next run) takes the stored value.
            createPage()
            compare(item("tableToggleBtn").arrowTurned, false)
            mouseClick(item("tableToggleBtn"))
            compare(GenToolbox.genSettings.bValue("historyTableVisible", false, "multimeterGauge"), true)
            tryHeight(item("historyTablePanel"), page.historyTableExpandedHeight)
            tryHeight(item("topPanelRow"), 0.32 * page.height)
        }

        function test_connection_state() {
            compare(findChild(page, "connectionText").text, "已连接")
            verify(Qt.colorEqual(item("connectionDot").color, "#7DE78E"))
            verify(SimScenario.unplug(devicePath))
            tryCompare(hidLink, "connected", false, 5000)
            compare(findChild(page, "connectionText").text, "未连接")
            verify(Qt.colorEqual(item("connectionDot").color, "#7D8287"))
            verify(SimScenario.replug(devicePath))
            tryCompare(hidLink, "connected", true, 15000)
            compare(findChild(page, "connectionText").text, "已连接")
        }

        // The catalogue is swapped for the whole program; pages made after
        // that show the new language (the main window's engine is told to
        // re-translate, this test's engine is not).
        function test_english_texts() {
            GenApp.setLanguage(1)
            createPage()
            compare(item("modeLabelText").text, "Disable")
            compare(findChild(item("modeButton4"), "modeButtonText").text, "Diode")
            compare(findChild(item("clearBtn"), "label").text, "Clear")
            compare(findChild(item("tableToggleBtn"), "label").text, "Hide Records")
            compare(findChild(page, "connectionText").text, "Connected")
            mouseClick(item("modeButton5"))
            compare(item("modeLabelText").text, "Buzzer Gear")
            GenApp.setLanguage(0)
            createPage()
            mouseClick(item("modeButton5"))
            compare(item("modeLabelText").text, "蜂鸣档")
            compare(findChild(item("modeButton4"), "modeButtonText").text, "二极管档")
        }

        // The page area of a 900 x 620 window in both languages: the unit
        // stays inside the read-out panel's border, the mode names are
        // whole, and no text or control is cut.
        function test_compact_window_fits_data() {
            return [
                { tag: "Chinese", language: 0, capacitance: "电容档" },
                { tag: "English", language: 1, capacitance: "Capacitance" },
            ]
        }
        function test_compact_window_fits(data) {
            GenApp.setLanguage(data.language)
            try {
                createPage(540)
                page.width = 800
                instrumentSends(1, "5.017V")
                var unit = item("unitText")
                var panel = item("topPanelRow")
                // The mode label's new text widens it at the next polish.
                waitForLayout(item("modeLabelText"))
                waitForRendering(page)
                compare(unit.text, "V")
                var box = unit.mapToItem(panel, 0, 0)
                verify(box.y >= 0 && box.y + unit.height <= panel.height - panel.border.width,
                       "unit at " + box.y + ".." + (box.y + unit.height) + " in a panel " + panel.height + " high")
                var capacitance = findChild(item("modeButton3"), "modeButtonText")
                compare(capacitance.text, data.capacitance)
                compare(capacitance.truncated, false)
                var cut = Layout.cutItems(page)
                verify(cut.length === 0, cut.join("; "))
            } finally {
                GenApp.setLanguage(0)
            }
        }

        // The columns share the table's width: at a 1920 px window nothing
        // is left empty at the right, and each value column is as wide as
        // the others; at the page's narrowest they keep 125 px.
        function test_columns_share_the_width_data() {
            return [
                { tag: "1920 px window", width: 1820, wide: true },
                { tag: "900 px window", width: 800, wide: false },
            ]
        }
        function test_columns_share_the_width(data) {
            createPage()
            page.width = data.width
            record(1, "1.234V")
            var t = table()
            waitForRendering(page)
            var total = 0
            for (var i = 0; i < t.columnCount; ++i)
                total += t.getColumn(i).width
            var values = [1, 2, 3, 4].map(function (c) { return t.getColumn(c).width })
            for (var c = 1; c < 4; ++c)
                compare(values[c], values[0])
            verify(values[0] >= 125, "value columns " + values[0])
            if (data.wide)
                verify(values[0] > 200, "value columns " + values[0])
            // Filled but for a few pixels, and no sideways scrolling.
            verify(total <= t.viewport.width && total >= t.viewport.width - 12,
                   "columns " + total + " px in a table " + t.viewport.width + " px wide")
            compare(t.flickableItem.contentX, 0)
            verify(t.flickableItem.contentWidth <= t.viewport.width + 0.5, "content " + t.flickableItem.contentWidth)
        }

        // The rows' fills in the two themes (page opacity 1 in this window).
        function test_row_colours_follow_the_theme_data() {
            return [
                { tag: "dark", theme: GenPalette.Dark, row0: "#0D1319", row1: "#111A22", selected: "#17323A" },
                { tag: "light", theme: GenPalette.Light, row0: "#E0E0E0", row1: "#ffffff", selected: "#ccffff" },
            ]
        }
        function test_row_colours_follow_the_theme(data) {
            GenToolbox.genPalette.globalTheme = data.theme
            record(2, "1.000 kOhm")
            record(2, "2.000 kOhm")
            var t = table()
            tryCompare(t, "rowCount", 2)
            tryVerify(function () { return findChild(t, "row_1") !== null })
            function fillAt(row) {
                var r = findChild(t, "row_" + row)
                var p = r.mapToItem(page, r.width / 2, 5)
                return grabImage(page).pixel(p.x, p.y)
            }
            verify(Qt.colorEqual(fillAt(0), data.row0), "row 0: " + fillAt(0))
            verify(Qt.colorEqual(fillAt(1), data.row1), "row 1: " + fillAt(1))
            var p = rowPoint(1)
            mouseClick(t, p.x, p.y)
            compare(t.currentRow, 1)
            tryVerify(function () { return Qt.colorEqual(fillAt(1), data.selected) }, 2000, "selected: " + fillAt(1))
        }

        // A window too low for every part at its wanted height: the read-out
        // and the table give way; the buttons and the tool row keep theirs
        // and everything stays inside the page.
        function test_low_page_keeps_the_controls_data() {
            return [ { tag: "table shown", shown: true }, { tag: "table hidden", shown: false } ]
        }
        function test_low_page_keeps_the_controls(data) {
            createPage(330)
            if (item("tableToggleBtn").arrowTurned !== data.shown)
                mouseClick(item("tableToggleBtn"))
            var w = ScreenTools.defaultFontPixelWidth
            var panel = item("historyTablePanel")
            // The table's height animates; wait until it holds still.
            var last = -1
            tryVerify(function () {
                var h = panel.height
                var settled = h === last && (data.shown ? h > 0 : h === 0)
                last = h
                return settled
            }, 3000, "table panel height " + panel.height)
            fuzzyCompare(item("functionBar").height, 6.6 * w, 0.5)
            fuzzyCompare(item("toolRow").height, 3.2 * w, 0.5)
            var bottomItem = data.shown ? panel : item("toolRow")
            var bottom = bottomItem.mapToItem(page, 0, bottomItem.height).y
            verify(bottom <= page.height - 1.6 * w + 0.5, "ends at " + bottom + " of " + page.height)
            verify(item("topPanelRow").height > 0)
            // The tool row's buttons still take clicks.
            mouseClick(item("tableToggleBtn"))
            compare(item("tableToggleBtn").arrowTurned, !data.shown)
        }

        // A new record does not throw a scrolled table back to the top: the
        // view stays where the user scrolled it, give or take the new row.
        function test_new_record_keeps_the_scroll_position() {
            for (var i = 0; i < 12; ++i)
                instrumentSends(2, (100 + i) + " Ohm", 5)
            var t = table()
            tryCompare(t, "rowCount", 12)
            var flick = t.flickableItem
            verify(flick.contentHeight > flick.height + 200)
            flick.contentY = flick.originY + 240
            verify(Settle.settle(testCase, t), "the table never settled after the scroll")
            var probeY = 40 + 25 // just below the header
            var rowBefore = t.rowAt(1, probeY)
            verify(rowBefore > 2, "row " + rowBefore)
            var shown = Number(t.model.get(rowBefore).ResistanceValue.split(" ")[0])
            record(2, "999 Ohm")
            tryCompare(t, "rowCount", 13)
            // The view places the new row (and keeps the scrolled place) when
            // it is next polished, which a busy machine may delay.
            verify(Settle.settle(testCase, t), "the table never settled after the new row")
            compare(t.model.get(0).ResistanceValue, "999 Ω")
            var rowAfter = t.rowAt(1, probeY)
            verify(rowAfter >= rowBefore, "row " + rowAfter + " after " + rowBefore)
            var now = Number(t.model.get(rowAfter).ResistanceValue.split(" ")[0])
            verify(Math.abs(now - shown) <= 1, "showed " + shown + ", now " + now)
        }
    }
}
