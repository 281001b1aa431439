import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "../../qml_support"
import GenToolbox 1.0
import SettingsKeys 1.0
import Ampliq.Recording 1.0

// "Save report" on the recordings page, in the real main window: the
// button of a recording and of one of its charge sessions, pressed with the
// pointer, the save dialog's proposed name, and the PDF and PNG it leaves,
// the PDF read back by poppler's pdftotext with the numbers the card shows.
ShownTestCase {
    id: testCase
    name: "RecordingsReport"

    property var win: null
    readonly property int recordingsIndex: 6

    function openWindow() {
        var component = Qt.createComponent("qrc:/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null)
        verify(win !== null)
        tryCompare(win, "_restoringWindowGeometry", false)
        tryCompare(win, "_loadInitialPage", true)
        win.requestActivate()
        tryCompare(win, "active", true)
        return win
    }

    function recordingsPage() {
        mouseClick(findChild(win.contentItem, "menuButton" + recordingsIndex))
        tryCompare(findChild(win.contentItem, "rightStack"), "currentIndex", recordingsIndex)
        var loader = findChild(win.contentItem, "pageLoader" + recordingsIndex)
        tryVerify(function () { return loader.item !== null }, 10000, "the recordings page was built")
        var page = loader.item
        tryCompare(page.library, "scanning", false, 20000)
        return page
    }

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
        verify(target.visible && target.enabled, name + " hidden or disabled")
        mouseClick(target)
        return target
    }

    function placeRecording(page, name, profile) {
        var path = page.library.folder + "/" + name
        verify(SimScenario.writeRecording(path, profile))
        press(page, "refreshButton")
        tryCompare(page.library, "scanning", false, 20000)
        return path
    }

    // Chooses target in the open save dialog and waits for the report.
    function saveTo(page, target) {
        var dialog = findChild(page, "reportFileDialog")
        dialog.currentFile = "file://" + target
        dialog.accept()
        tryCompare(dialog, "visible", false)
        tryCompare(findChild(page, "recordingReport"), "busy", false, 30000)
    }

    function pdfText(pdf) {
        var run = TestBench.runTool("pdftotext", ["-layout", pdf, "-"])
        if (!run.found)
            skip("pdftotext (poppler-utils) is not installed: bash scripts/setup-deps.sh")
        compare(run.exitCode, 0)
        return run.output
    }

    function init() {
        GenApp.setLanguage(0)
        GenToolbox.genSettings.writeKey(SettingsKeys.AutoRecordOnConnect, false)
        tryCompare(GenToolbox.hidLink, "connected", true, 10000)
    }

    function cleanup() {
        if (win) {
            win.close()
            win.destroy()
            win = null
        }
        GenApp.setLanguage(0)
    }

    function test_report_of_a_recording_data() {
        return [
            { tag: "chinese", language: 0, title: "充电报告", scope: "整个记录", saved: "报告已保存：" },
            { tag: "english", language: 1, title: "Charge report", scope: "Whole recording", saved: "Report saved: " },
        ]
    }
    function test_report_of_a_recording(data) {
        GenApp.setLanguage(data.language)
        openWindow()
        var page = recordingsPage()
        var path = placeRecording(page, "session_20261218_120000.csv", { seconds: 40, current: 1.5, gapMs: 2000,
                                                                        wallMs: 1797638400000 })
        var c = card(page, path)
        var mah = findChild(c, "sessionMah").text
        var wh = findChild(c, "sessionWh").text
        verify(mah.indexOf(" mAh") > 0, mah)

        var dialog = findChild(page, "reportFileDialog")
        press(c, "reportButton")
        tryCompare(dialog, "visible", true)
        // Proposed: the recording's own name with "_report.pdf", in the documents folder.
        tryVerify(function () { return String(dialog.currentFile).endsWith("/Documents/session_20261218_120000_report.pdf") },
                  5000, "proposed " + dialog.currentFile)
        var target = page.library.folder + "/../report_" + data.tag + ".pdf"
        saveTo(page, target)

        var status = findChild(page, "exportStatus")
        verify(status.visible)
        verify(status.text.indexOf(data.saved) === 0, status.text)
        verify(status.text.indexOf("report_" + data.tag + ".png") > 0, status.text)
        verify(SimScenario.fileExists(target), target)
        verify(SimScenario.fileExists(target.replace(/\.pdf$/, ".png")))
        // The report says what the card says: one session's mAh and Wh are
        // the recording's.
        var text = pdfText(target)
        for (var t of [data.title, data.scope, mah, wh, "session_20261218_120000.csv"])
            verify(text.indexOf(t) >= 0, "\"" + t + "\" not in:\n" + text)
    }

    // A charge session's own report from its row, and a destination that
    // cannot be written said as a failure.
    function test_report_of_one_session() {
        openWindow()
        var page = recordingsPage()
        var path = placeRecording(page, "session_20261218_130000.csv", { seconds: 30, current: 2.0, wallMs: 1797642000000 })
        var c = card(page, path)
        var session = findChild(c, "session0")
        verify(session !== null)
        var dialog = findChild(page, "reportFileDialog")
        press(session, "sessionReportButton")
        tryCompare(dialog, "visible", true)
        tryVerify(function () { return String(dialog.currentFile).endsWith("/Documents/session_20261218_130000_session1_report.pdf") },
                  5000, "proposed " + dialog.currentFile)
        var target = page.library.folder + "/../session_report.pdf"
        saveTo(page, target)
        var text = pdfText(target)
        verify(text.indexOf("第 1 个充电会话") >= 0, text)
        verify(text.indexOf(findChild(c, "sessionMah").text) >= 0, text)

        // Under a file, as if it were a folder: nothing can be written there.
        press(session, "sessionReportButton")
        tryCompare(dialog, "visible", true)
        saveTo(page, path + "/nested.pdf")
        var status = findChild(page, "exportStatus")
        verify(status.text.indexOf("报告保存失败：") === 0, status.text)
        verify(!SimScenario.fileExists(path + "/nested.pdf"))
    }
}
