import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "../../qml_support"
import GenToolbox 1.0
import SettingsKeys 1.0
import Ampliq.Recording 1.0
import "../../qml_support/layoutCheck.js" as Layout
import "qrc:/qml/toolsUI/chargeData/chargeData.js" as Charge
import "qrc:/qml/toolsUI/common/format.js" as Format

// The recordings page in the real main window, on the demo instrument of
// the simulated bus: a recording made from the title bar is listed first
// with its charge session; a note survives a new window; a delete asks
// first; each export is read back by a reader that is not the page's.
ShownTestCase {
    id: testCase
    name: "RecordingsPage"

    property var win: null
    readonly property string demo: SimScenario.demoPath()
    readonly property int recordingsIndex: 6

    function openWindow() {
        var component = Qt.createComponent("qrc:/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null)
        verify(win !== null)
        tryCompare(win, "_restoringWindowGeometry", false)
        tryCompare(win, "_loadInitialPage", true)
        // Typed keys go to the active window, which is the test's own until then.
        win.requestActivate()
        tryCompare(win, "active", true)
        return win
    }

    function closeWindow() {
        if (win) {
            win.close()
            win.destroy()
            win = null
        }
    }

    function control() { return findChild(win.contentItem, "recordControl") }

    function showPage(index) {
        mouseClick(findChild(win.contentItem, "menuButton" + index))
        tryCompare(findChild(win.contentItem, "rightStack"), "currentIndex", index)
    }

    // The recordings page, shown and done with its first scan.
    function recordingsPage() {
        showPage(recordingsIndex)
        var loader = findChild(win.contentItem, "pageLoader" + recordingsIndex)
        tryVerify(function () { return loader.item !== null }, 10000, "the recordings page was built")
        var page = loader.item
        compare(page.objectName, "recordingsPage")
        tryCompare(page.library, "scanning", false, 20000)
        return page
    }

    function folder(page) { return page.library.folder }

    // The card of a file, scrolled into view.
    function card(page, file) {
        var list = findChild(page, "recordingsList")
        var model = page.recordingsModel
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).file === file) {
                list.positionViewAtIndex(i, ListView.Contain)
                waitForRendering(page)
                var c = list.itemAtIndex(i)
                verify(c !== null, "card " + i + " of " + file)
                return c
            }
        }
        fail("no card for " + file + " among " + model.count)
    }

    function press(parent, name) {
        var target = findChild(parent, name)
        verify(target !== null, "no " + name)
        verify(target.visible, name + " hidden")
        mouseClick(target)
        return target
    }

    function text(parent, name) {
        var t = findChild(parent, name)
        verify(t !== null, "no " + name)
        return t.text
    }

    // A recording written into the page's folder, rescanned.
    function placeRecording(page, name, profile) {
        var path = folder(page) + "/" + name
        verify(SimScenario.writeRecording(path, profile))
        press(page, "refreshButton")
        tryCompare(page.library, "scanning", false, 20000)
        return path
    }

    function init() {
        GenApp.setLanguage(0)
        GenToolbox.genSettings.writeKey(SettingsKeys.AutoRecordOnConnect, false)
        tryCompare(GenToolbox.hidLink, "connected", true, 10000)
    }

    function cleanup() {
        SessionRecorder.stop()
        if (win && win.contentItem) {
            var loader = findChild(win.contentItem, "pageLoader" + recordingsIndex)
            if (loader && loader.item)
                TestBench.holdExports(loader.item.library, false)
        }
        closeWindow()
        GenApp.setLanguage(0)
    }

    // The summary's "Open" (the title bar's own action, not a stand-in)
    // shows the file just written in the recordings page's view: from
    // another page, where the page is built first, and from the recordings
    // page itself.
    function test_the_summary_opens_the_recording_in_the_window() {
        openWindow()
        var rc = control()
        var button = findChild(rc, "recordButton")
        var popup = rc.summaryPopup
        var stack = findChild(win.contentItem, "rightStack")
        var loader = findChild(win.contentItem, "pageLoader" + recordingsIndex)
        var pages = [2, recordingsIndex]
        for (var i = 0; i < pages.length; ++i) {
            showPage(pages[i])
            mouseClick(button)
            compare(SessionRecorder.recording, true)
            var file = SessionRecorder.currentFile
            tryVerify(function () { return SessionRecorder.rowsRecorded() >= 3 }, 10000, "rows recorded")
            mouseClick(button)
            tryCompare(popup, "opened", true)
            compare(rc.summary.file, file)
            mouseClick(findChild(popup.contentItem, "openRecordingButton"))
            tryCompare(popup, "opened", false)
            compare(stack.currentIndex, recordingsIndex, "from page " + pages[i])
            tryVerify(function () { return loader.item !== null }, 10000, "the recordings page was built")
            var view = findChild(loader.item, "recordingView")
            tryCompare(view, "visible", true)
            compare(view.path, file)
            compare(loader.item.openedFile, file)
        }
    }

    // The whole way a user goes: record from the title bar on the gauge
    // page, walk every page, pull the cable for 3 s, stop; the file is
    // listed first with its session and the summary's numbers.
    function test_a_recording_from_the_title_bar_is_listed_first() {
        openWindow()
        var rc = control()
        rc.openPath = function (f) { return true }
        compare(findChild(win.contentItem, "rightStack").currentIndex, 0, "starts on the pointer gauge")
        var button = findChild(rc, "recordButton")
        var tip = findChild(rc, "recordTip")
        mouseMove(button, button.width / 2, button.height / 2)
        tryCompare(tip, "opened", true)
        compare(tip.text, "开始记录")
        mouseClick(button)
        compare(SessionRecorder.recording, true)
        compare(tip.text, "停止记录")
        var file = SessionRecorder.currentFile
        tryVerify(function () { return SessionRecorder.inSession() }, 20000, "a session opened")

        for (var i = 1; i <= recordingsIndex; ++i) {
            showPage(i)
            compare(SessionRecorder.recording, true, "recording on page " + i)
        }
        // The file being recorded is listed, marked, and cannot be deleted.
        var page = recordingsPage()
        var live = card(page, file)
        compare(live.active, true)
        compare(findChild(live, "recordingActive").visible, true)
        compare(findChild(live, "deleteButton").enabled, false)
        showPage(0)

        verify(SimScenario.unplug(demo))
        tryCompare(GenToolbox.hidLink, "connected", false, 10000)
        wait(3000)
        var rowsBefore = SessionRecorder.rowsRecorded()
        var elapsedAtReplug = SessionRecorder.elapsedMs()
        verify(SimScenario.replug(demo))
        tryCompare(GenToolbox.hidLink, "connected", true, 10000)
        tryVerify(function () { return SessionRecorder.rowsRecorded() > rowsBefore + 5 }, 10000, "rows after the replug")

        mouseMove(button, button.width / 2, button.height / 2)
        tryCompare(tip, "opened", true)
        mouseClick(button)
        compare(SessionRecorder.recording, false)
        // Still over the button: the tip says what a press does now.
        tryCompare(tip, "opened", true)
        compare(tip.text, "开始记录")
        var s = rc.summary
        compare(s.file, file)
        compare(s.gaps, 1)
        compare(s.sessions, 1)
        fuzzyCompare(s.chargeMah, SessionRecorder.lastSummary.charge_mAh, 1e-9)
        var onDisk = SimScenario.readRecording(file)
        compare(onDisk.rows, s.rows)
        compare(onDisk.gaps, 1)
        fuzzyCompare(onDisk.chargeMah, s.chargeMah, 1e-6)
        verify(s.chargeMah > 0)
        rc.summaryPopup.close()

        page = recordingsPage()
        // Listed first (newest), refreshed when the recording stopped.
        tryVerify(function () { return page.recordingsModel.count > 0 && page.recordingsModel.get(0).file === file }, 20000)
        var c = card(page, file)
        compare(c.objectName, "recordingCard0")
        compare(c.active, false)
        compare(text(c, "recordingTitle"), file.substring(file.lastIndexOf("/") + 1))
        compare(text(c, "recordingGaps"), "1")
        compare(text(c, "recordingRows"), String(s.rows - s.gaps))
        // The length is the file's last row, written after the replug and
        // before the stop (the recorder's own clock for both; how long the
        // last row came before the stop depends on the machine's load).
        verify(onDisk.durationMs >= elapsedAtReplug && onDisk.durationMs <= s.durationMs,
               onDisk.durationMs + " ms, replugged at " + elapsedAtReplug + " ms, stopped at " + s.durationMs + " ms")
        compare(text(c, "recordingDuration"), Format.formatSeconds(onDisk.durationMs / 1000))
        verify(/^\d+(\.\d+)? (B|KB)$/.test(text(c, "recordingSize")), text(c, "recordingSize"))
        compare(c.sessions.length, 1)
        var session = findChild(c, "session0")
        verify(session !== null)
        compare(text(session, "sessionMah"), s.chargeMah.toFixed(3) + " mAh")
        compare(text(session, "sessionWh"), s.energyWh.toFixed(4) + " Wh")
        var last = SessionRecorder.lastSummary
        compare(text(session, "sessionVoltage"), last.voltage_V.mean.toFixed(3) + " / " + last.voltage_V.peak.toFixed(3) + " V")
        compare(text(session, "sessionCurrent"), last.current_A.mean.toFixed(3) + " / " + last.current_A.peak.toFixed(3) + " A")
        // Fast or slow as the charge page's rule says for the session's voltage.
        compare(text(session, "sessionKind"), (Charge.isFastCharge(last.voltage_V.mean) ? "快充" : "慢充") + " #1")
        compare(findChild(c, "noSessions").visible, false)
    }

    // A note given on the page is what a new window on the same folder
    // shows; the file's own name moves below it. Cancel keeps the old one.
    function test_a_note_survives_a_new_window() {
        openWindow()
        var page = recordingsPage()
        var path = placeRecording(page, "session_20261218_080000.csv", { seconds: 8, current: 1.0 })
        var c = card(page, path)
        compare(text(c, "recordingTitle"), "session_20261218_080000.csv")
        compare(findChild(c, "recordingFileName").visible, false)

        var dialog = findChild(page, "noteDialog")
        press(c, "renameButton")
        tryCompare(dialog, "opened", true)
        compare(text(dialog.contentItem, "noteFileName"), path)
        var field = findChild(dialog.contentItem, "noteField")
        mouseClick(field)
        var note = "65W charger, cable B"
        verify(TestBench.typeText(win, note))
        compare(field.text, note)
        press(dialog.contentItem, "noteCancelButton")
        tryCompare(dialog, "opened", false)
        compare(text(c, "recordingTitle"), "session_20261218_080000.csv")
        verify(!SimScenario.fileExists(path + ".note"))

        press(c, "renameButton")
        tryCompare(dialog, "opened", true)
        compare(field.text, "")
        mouseClick(field)
        verify(TestBench.typeText(win, note))
        press(dialog.contentItem, "noteSaveButton")
        tryCompare(dialog, "opened", false)
        c = card(page, path)
        compare(text(c, "recordingTitle"), note)
        compare(findChild(c, "recordingFileName").visible, true)
        compare(text(c, "recordingFileName"), "session_20261218_080000.csv")
        verify(SimScenario.fileExists(path + ".note"))

        // A new window builds a new page with a library of its own.
        closeWindow()
        openWindow()
        page = recordingsPage()
        c = card(page, path)
        compare(text(c, "recordingTitle"), note)

        // Enter in the field saves; an empty note gives the file's name back.
        press(c, "renameButton")
        dialog = findChild(page, "noteDialog")
        tryCompare(dialog, "opened", true)
        field = findChild(dialog.contentItem, "noteField")
        compare(field.text, note)
        mouseClick(field)
        verify(TestBench.pressKey(win, Qt.Key_A, Qt.ControlModifier))
        verify(TestBench.pressKey(win, Qt.Key_Delete))
        compare(field.text, "")
        verify(TestBench.pressKey(win, Qt.Key_Return))
        tryCompare(dialog, "opened", false)
        compare(text(card(page, path), "recordingTitle"), "session_20261218_080000.csv")
        verify(!SimScenario.fileExists(path + ".note"))

        // Typing past the longest note the library keeps stops there.
        press(card(page, path), "renameButton")
        tryCompare(dialog, "opened", true)
        compare(dialog.maxLength, page.library.maxNoteLength)
        mouseClick(field)
        var longNote = ""
        while (longNote.length < page.library.maxNoteLength + 10)
            longNote += "abcdefghij"
        verify(TestBench.typeText(win, longNote))
        compare(field.text, longNote.substring(0, page.library.maxNoteLength))
        press(dialog.contentItem, "noteSaveButton")
        compare(text(card(page, path), "recordingTitle"), longNote.substring(0, page.library.maxNoteLength))
    }

    // Delete asks first: cancel keeps the file and its side files, the
    // confirmation removes all three and the card.
    function test_delete_asks_first() {
        openWindow()
        var page = recordingsPage()
        var path = placeRecording(page, "session_20261218_090000.csv", { seconds: 6, current: 1.0, wallMs: 1797627600000 })
        var summary = folder(page) + "/session_20261218_090000.sessions.json"
        verify(SimScenario.writeTextFile(summary, "{}"))
        verify(page.renameRecording(path, "to be deleted"))
        var sideFiles = [path, path + ".note", summary]
        var dialog = findChild(page, "deleteDialog")
        // Delete is the row's last action, after those the page adds to the card.
        var actions = findChild(card(page, path), "recordingActions")
        compare(actions.children[actions.children.length - 1].objectName, "deleteButton")
        verify(findChild(actions, "openButton") !== null)

        press(card(page, path), "deleteButton")
        tryCompare(dialog, "opened", true)
        compare(text(dialog.contentItem, "deleteFileName"), path)
        for (var i = 0; i < sideFiles.length; ++i)
            verify(SimScenario.fileExists(sideFiles[i]), "asked, not deleted: " + sideFiles[i])
        press(dialog.contentItem, "deleteCancelButton")
        tryCompare(dialog, "opened", false)
        for (i = 0; i < sideFiles.length; ++i)
            verify(SimScenario.fileExists(sideFiles[i]), "cancelled: " + sideFiles[i])
        card(page, path)

        var count = page.recordingsModel.count
        press(card(page, path), "deleteButton")
        tryCompare(dialog, "opened", true)
        press(dialog.contentItem, "deleteConfirmButton")
        tryCompare(dialog, "opened", false)
        for (i = 0; i < sideFiles.length; ++i)
            verify(!SimScenario.fileExists(sideFiles[i]), "deleted: " + sideFiles[i])
        compare(page.recordingsModel.count, count - 1)
        for (i = 0; i < page.recordingsModel.count; ++i)
            verify(page.recordingsModel.get(i).file !== path)
    }

    // Each export, chosen in the save dialog, read back by another reader:
    // the project's session reader for CSV and JSON Lines, sigrok-cli for
    // the sigrok session.
    function test_export_reads_back_data() {
        return [
            { tag: "csv", button: "exportCsvButton", ext: ".csv" },
            { tag: "json lines", button: "exportJsonlButton", ext: ".jsonl" },
            { tag: "sigrok", button: "exportSrButton", ext: ".sr" },
        ]
    }
    function test_export_reads_back(data) {
        openWindow()
        var page = recordingsPage()
        var path = placeRecording(page, "session_20261218_100000.csv", { seconds: 12, current: 1.5, gapMs: 3000,
                                                                        wallMs: 1797631200000 })
        var dialog = findChild(page, "exportFileDialog")
        press(card(page, path), data.button)
        tryCompare(dialog, "visible", true)
        // Proposed: the recording's own name with the format's extension.
        verify(String(dialog.currentFile).endsWith("/Documents/session_20261218_100000" + data.ext), String(dialog.currentFile))
        var target = folder(page) + "/../export_" + data.tag.replace(" ", "_") + data.ext
        dialog.currentFile = "file://" + target
        dialog.accept()
        tryCompare(dialog, "visible", false)
        tryCompare(page.library, "exporting", false, 20000)
        var status = findChild(page, "exportStatus")
        verify(status.visible)
        verify(status.text.indexOf("已导出：") === 0, status.text)
        verify(SimScenario.fileExists(target), target)
        if (data.ext !== ".sr") {
            var back = SimScenario.readRecording(target)
            var source = SimScenario.readRecording(path)
            compare(back.error, undefined)
            compare(back.rows, 121)
            compare(back.rows, source.rows)
            compare(back.gaps, 1)
            compare(back.badLines, 0)
            fuzzyCompare(back.chargeMah, source.chargeMah, 1e-9)
            return
        }
        var shown = TestBench.runTool("sigrok-cli", ["-i", target, "--show"])
        if (!shown.found)
            skip("sigrok-cli is not installed (scripts/setup-deps.sh installs it)")
        compare(shown.exitCode, 0)
        verify(shown.output.indexOf("Samplerate: 10") >= 0, shown.output)
        // 120 rows 100 ms apart around a 3 s gap: 150 samples at 10 Hz.
        verify(shown.output.indexOf("Analog sample count: 150") >= 0, shown.output)
    }

    // An export held at its first step shows its bar; Cancel ends it and
    // nothing is written.
    function test_export_shows_progress_and_cancels() {
        openWindow()
        var page = recordingsPage()
        var path = placeRecording(page, "session_20261218_110000.csv", { seconds: 20, current: 1.0, wallMs: 1797634800000 })
        verify(TestBench.holdExports(page.library, true))
        var dialog = findChild(page, "exportFileDialog")
        var c = card(page, path)
        press(c, "exportJsonlButton")
        tryCompare(dialog, "visible", true)
        var target = folder(page) + "/../held.jsonl"
        dialog.currentFile = "file://" + target
        dialog.accept()
        tryCompare(page.library, "exporting", true)
        var bar = findChild(page, "exportBar")
        var progress = findChild(page, "exportProgressBar")
        tryCompare(bar, "visible", true)
        verify(progress.visible && progress.width >= 60, "bar " + progress.width)
        compare(text(page, "exportPercent"), "0 %")
        // One export at a time.
        compare(findChild(c, "exportCsvButton").enabled, false)
        var p = progress.mapToItem(page, 0, 0)
        verify(p.y + progress.height <= page.height && p.x + progress.width <= page.width, "bar inside the page")
        press(page, "exportCancelButton")
        verify(TestBench.holdExports(page.library, false))
        tryCompare(page.library, "exporting", false, 20000)
        compare(text(page, "exportStatus"), "导出已取消")
        verify(!SimScenario.fileExists(target))
        compare(findChild(c, "exportCsvButton").enabled, true)
    }

    // "Show in folder" goes to the platform layer's reveal, which without
    // a file manager on the bus opens the recording's folder.
    function test_show_in_folder_opens_the_folder() {
        openWindow()
        var page = recordingsPage()
        var path = placeRecording(page, "session_20261218_120000.csv", { seconds: 4, current: 1.0, wallMs: 1797638400000 })
        TestBench.clearOpenedUrls()
        press(card(page, path), "revealButton")
        tryCompare(TestBench, "openedUrls", ["file://" + folder(page)])
    }

    // Open shows the recording's chart in place of the list, with its rows,
    // its gap and its session; Close brings the list back where it was.
    function test_open_shows_the_recording() {
        openWindow()
        var page = recordingsPage()
        var path = placeRecording(page, "session_20261218_140000.csv", { seconds: 12, current: 1.0, gapMs: 2000,
                                                                        wallMs: 1797645600000 })
        var list = findChild(page, "recordingsList")
        var view = findChild(page, "recordingView")
        verify(!view.visible)
        press(card(page, path), "openButton")
        compare(page.openedFile, path)
        verify(view.visible)
        verify(!list.visible)
        tryCompare(view.recording, "status", RecordingData.Ready, 20000)
        var row = page.recordingsModel.get(0)
        for (var i = 0; i < page.recordingsModel.count; ++i)
            if (page.recordingsModel.get(i).file === path)
                row = page.recordingsModel.get(i)
        compare(view.recording.gapCount, row.gaps)
        compare(view.recording.sessions.length, JSON.parse(row.sessionList).length)
        verify(view.recording.rowCount > 0)
        var chart = findChild(view, "recordingChart")
        tryVerify(function () { return chart.drawnPoints > 0 }, 10000)
        compare(chart.drawnLines, 3 * (view.recording.gapCount + 1))
        press(view, "closeButton")
        compare(page.openedFile, "")
        verify(!view.visible)
        verify(list.visible)
    }

    // A recording whose current never rises has no session, and says so;
    // a 9 V one is a fast charge, a 5 V one a slow charge.
    function test_sessions_and_their_kind_data() {
        return [
            { tag: "no current", current: 0.0, voltage: 5.0, kind: "" },
            { tag: "5 V", current: 1.0, voltage: 5.0, kind: "慢充 #1" },
            { tag: "9 V", current: 1.0, voltage: 9.0, kind: "快充 #1" },
        ]
    }
    function test_sessions_and_their_kind(data) {
        openWindow()
        var page = recordingsPage()
        var path = placeRecording(page, "session_kind_" + data.tag.replace(" ", "_") + ".csv",
                                  { seconds: 6, current: data.current, voltage: data.voltage, wallMs: 1797642000000 })
        var c = card(page, path)
        compare(findChild(c, "noSessions").visible, data.kind === "")
        if (data.kind !== "")
            compare(text(findChild(c, "session0"), "sessionKind"), data.kind)
    }

    // A folder without recordings says how to make one.
    function test_empty_folder_says_how_to_record() {
        openWindow()
        var page = recordingsPage()
        var empty = findChild(page, "emptyText")
        compare(empty.visible, page.recordingsModel.count === 0)
        page.library.folder = folder(page) + "/no-such-folder"
        tryCompare(page.library, "scanning", false, 20000)
        compare(page.recordingsModel.count, 0)
        tryCompare(empty, "visible", true)
        compare(empty.text, "还没有记录。用标题栏上的记录按钮开始记录。")
        compare(text(page, "recordingsCount"), "0 条记录")
    }

    // More recordings than the compact window shows: the list's bar is
    // shown and dragging it brings the last card into view.
    function test_long_list_scrolls_with_its_bar() {
        openWindow()
        win.width = 900
        win.height = 620
        var page = recordingsPage()
        for (var i = 0; i < 6; ++i)
            verify(SimScenario.writeRecording(folder(page) + "/session_20261201_00000" + i + ".csv",
                                              { seconds: 6, current: 1.0, wallMs: 1796083200000 + i * 1000 }))
        press(page, "refreshButton")
        tryCompare(page.library, "scanning", false, 20000)
        var list = findChild(page, "recordingsList")
        var bar = findChild(page, "recordingsScrollBar")
        tryCompare(bar, "visible", true)
        list.positionViewAtBeginning()
        compare(list.contentY, 0)
        mouseDrag(bar, bar.width / 2, 10, 0, bar.height)
        tryVerify(function () { return list.atYEnd }, 5000, "the drag reached the end")
        var last = list.itemAtIndex(page.recordingsModel.count - 1)
        verify(last !== null && last.visible)
        var p = last.mapToItem(list, 0, 0)
        verify(p.y + last.height <= list.height + 1, "last card at " + p.y + " in " + list.height)
    }

    // At the window's compact size and at its default, in both languages,
    // nothing on the page is cut: a long note, a session, the export bar.
    function test_layout_fits_data() {
        return [
            { tag: "Chinese, 900 x 620", language: 0, compact: true },
            { tag: "English, 900 x 620", language: 1, compact: true },
            { tag: "Chinese, default", language: 0, compact: false },
            { tag: "English, default", language: 1, compact: false },
        ]
    }
    function test_layout_fits(data) {
        GenApp.setLanguage(data.language)
        openWindow()
        if (data.compact) {
            win.width = 900
            win.height = 620
        }
        var page = recordingsPage()
        var path = placeRecording(page, "session_20261218_130000.csv", { seconds: 10, current: 1.2, gapMs: 2000,
                                                                        wallMs: 1797642000000 })
        verify(page.renameRecording(path, "A long note about the charger, the cable and the phone that was charged"))
        page.exportStatus = "已导出：" + folder(page) + "/a/rather/long/path/to/an/exported/file/session_20261218_130000.csv"
        card(page, path)
        waitForRendering(page)
        var cut = Layout.cutItems(page)
        verify(cut.length === 0, cut.join("; "))
        var header = findChild(page, "recordingsTitle")
        compare(header.text, data.language === 0 ? "记录" : "Recordings")
        // The count in the catalogue's plural forms.
        var n = page.recordingsModel.count
        compare(text(page, "recordingsCount"), data.language === 0 ? n + " 条记录"
                                                                  : n + (n === 1 ? " recording" : " recordings"))
        // The two questions the page asks, over the window at this size.
        var dialogs = [findChild(page, "noteDialog"), findChild(page, "deleteDialog")]
        var buttons = ["renameButton", "deleteButton"]
        for (var i = 0; i < dialogs.length; ++i) {
            press(card(page, path), buttons[i])
            tryCompare(dialogs[i], "opened", true)
            var box = dialogs[i].contentItem.mapToItem(win.contentItem, 0, 0)
            verify(box.x >= 0 && box.y >= 0 && box.x + dialogs[i].width <= win.contentItem.width
                   && box.y + dialogs[i].height <= win.contentItem.height, "dialog " + i + " inside the window")
            cut = Layout.cutItems(dialogs[i].contentItem)
            verify(cut.length === 0, cut.join("; "))
            dialogs[i].close()
            tryCompare(dialogs[i], "opened", false)
        }
        // The recording opened in the view fits as well.
        press(card(page, path), "openButton")
        var view = findChild(page, "recordingView")
        tryCompare(view.recording, "status", RecordingData.Ready, 20000)
        waitForRendering(page)
        cut = Layout.cutItems(page)
        verify(cut.length === 0, cut.join("; "))
        press(view, "closeButton")
        var menu = findChild(win.contentItem, "menuButton" + recordingsIndex)
        verify(menu.visible)
    }
}
