import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import Qt.labs.folderlistmodel 2.15
import GenToolbox 1.0
import SettingsKeys 1.0
import Ampliq.Recording 1.0

// Recording from the title bar of the real main window, on the demo
// instrument of the simulated bus: the control follows the one recorder
// across pages and unplugs, and its summary agrees with the file.
TestCase {
    id: testCase
    name: "RecordAnywhere"
    when: windowShown

    property var win: null
    readonly property var settings: GenToolbox.genSettings
    readonly property string demo: SimScenario.demoPath()

    FolderListModel {
        id: sessionsFolder
        showDirs: false
        nameFilters: ["*.csv"]
    }

    function openWindow() {
        var component = Qt.createComponent("qrc:/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null)
        verify(win !== null)
        tryCompare(win, "_restoringWindowGeometry", false)
        tryCompare(win, "_loadInitialPage", true)
        return win
    }

    function control() { return findChild(win.contentItem, "recordControl") }

    function showPage(index) {
        mouseClick(findChild(win.contentItem, "menuIcon" + index))
        tryCompare(findChild(win.contentItem, "rightStack"), "currentIndex", index)
    }

    function replugDemo() {
        verify(SimScenario.unplug(demo))
        tryCompare(GenToolbox.hidLink, "connected", false, 10000)
        verify(SimScenario.replug(demo))
        tryCompare(GenToolbox.hidLink, "connected", true, 10000)
    }

    // The red of the dot where the dot is drawn, read from the window.
    function dotPixelIsRed(dot) {
        var image = grabImage(win.contentItem)
        var p = dot.mapToItem(win.contentItem, dot.width / 2, dot.height / 2)
        var c = image.pixel(Math.round(p.x), Math.round(p.y))
        return c.r > 0.9 && c.g < 0.35 && c.b < 0.35
    }

    // Scrolls the settings page's right column so that the item is in view.
    function reveal(target) {
        var flick = findChild(win.contentItem, "rightSettingsFlick")
        var p = target.mapToItem(flick.contentItem, 0, 0)
        var maxY = Math.max(0, flick.contentHeight - flick.height)
        flick.contentY = Math.max(0, Math.min(maxY, p.y - 10))
        waitForRendering(win.contentItem)
        return target
    }

    function init() {
        settings.writeKey(SettingsKeys.AutoRecordOnConnect, false)
        tryCompare(GenToolbox.hidLink, "connected", true, 10000)
    }

    function cleanup() {
        SessionRecorder.stop()
        settings.writeKey(SettingsKeys.AutoRecordOnConnect, false)
        if (win) {
            win.close()
            win.destroy()
            win = null
        }
    }

    function test_default_file_actions_are_the_links() {
        openWindow()
        var rc = control()
        // The real actions refuse a file that is not there, before any file
        // manager or viewer is asked.
        compare(rc.revealPath("/nonexistent-ampliq-folder/missing.csv"), false)
        compare(rc.recording, false)
        compare(findChild(rc, "recordingDot").visible, false)
        compare(findChild(rc, "recordingElapsed").visible, false)
    }

    function test_record_across_pages_and_an_unplug() {
        openWindow()
        var rc = control()
        var revealed = []
        var opened = []
        rc.revealPath = function (f) { revealed.push(f); return true }
        rc.openPath = function (f) { opened.push(f); return true }
        compare(findChild(win.contentItem, "rightStack").currentIndex, 0, "starts on the pointer gauge")

        var button = findChild(rc, "recordButton")
        var dot = findChild(rc, "recordingDot")
        var elapsed = findChild(rc, "recordingElapsed")
        mouseClick(button)
        compare(SessionRecorder.recording, true)
        compare(rc.recording, true)
        var file = SessionRecorder.currentFile
        verify(/\/Documents\/Ampliq\/Sessions\/session_\d{8}_\d{6}\.csv$/.test(file), file)
        compare(dot.visible, true)
        compare(elapsed.visible, true)
        verify(/^\d\d:\d\d:\d\d$/.test(elapsed.text), elapsed.text)
        waitForRendering(win.contentItem)
        tryVerify(function () { return dotPixelIsRed(dot) }, 5000, "the dot is drawn red")
        // The demo draws at least half an ampere: a charge session opens.
        tryVerify(function () { return SessionRecorder.inSession() }, 20000, "a session opened")

        for (var i = 1; i < 6; ++i) {
            showPage(i)
            compare(SessionRecorder.recording, true, "recording on page " + i)
            compare(findChild(control(), "recordingDot").visible, true, "dot on page " + i)
        }
        showPage(0)

        verify(SimScenario.unplug(demo))
        tryCompare(GenToolbox.hidLink, "connected", false, 10000)
        compare(SessionRecorder.recording, true, "an unplug does not stop the recording")
        wait(3000)
        var rowsBefore = SessionRecorder.rowsRecorded()
        verify(SimScenario.replug(demo))
        tryCompare(GenToolbox.hidLink, "connected", true, 10000)
        tryVerify(function () { return SessionRecorder.rowsRecorded() > rowsBefore + 5 }, 10000,
                  "rows after the replug")
        verify(elapsed.text !== "00:00:00", elapsed.text)

        mouseClick(button)
        compare(SessionRecorder.recording, false)
        compare(dot.visible, false)
        var popup = rc.summaryPopup
        tryCompare(popup, "opened", true)
        var s = rc.summary
        compare(s.file, file)
        compare(s.gaps, 1)
        compare(s.sessions, 1)
        verify(s.durationMs >= 3000, "the unplugged stretch counts in the length: " + s.durationMs)
        // The summary's charge is the recorder's tracker's, and a fresh
        // tracker over the file on disk finds the same.
        fuzzyCompare(s.chargeMah, SessionRecorder.lastSummary.charge_mAh, 1e-9)
        var onDisk = SimScenario.readRecording(file)
        compare(onDisk.error, undefined)
        compare(onDisk.rows, s.rows)
        compare(onDisk.gaps, 1)
        compare(onDisk.sessions, 1)
        compare(onDisk.badLines, 0)
        fuzzyCompare(onDisk.chargeMah, s.chargeMah, 1e-6)
        verify(s.chargeMah > 0)

        var content = popup.contentItem
        compare(findChild(content, "summaryTitle").text, "记录已保存")
        compare(findChild(content, "summarySessions").text, "1")
        compare(findChild(content, "summaryRows").text, String(s.rows))
        compare(findChild(content, "summaryMah").text, s.chargeMah.toFixed(3) + " mAh")
        compare(findChild(content, "summaryWh").text, s.energyWh.toFixed(4) + " Wh")
        compare(findChild(content, "summaryDuration").text, elapsed.text)

        sessionsFolder.folder = "file://" + file.substring(0, file.lastIndexOf("/"))
        tryCompare(sessionsFolder, "count", 1)
        compare(sessionsFolder.get(0, "filePath"), file)

        mouseClick(findChild(content, "revealRecordingButton"))
        compare(revealed, [file])
        tryCompare(popup, "opened", false)

        // A second, short recording; its summary's "Open".
        mouseClick(button)
        compare(SessionRecorder.recording, true)
        tryVerify(function () { return SessionRecorder.rowsRecorded() > 0 }, 10000)
        mouseClick(button)
        tryCompare(popup, "opened", true)
        verify(rc.summary.file !== file)
        mouseClick(findChild(popup.contentItem, "openRecordingButton"))
        compare(opened, [rc.summary.file])
        tryCompare(popup, "opened", false)
    }

    function test_record_automatically_when_a_tester_connects() {
        openWindow()
        compare(settings.readKey(SettingsKeys.AutoRecordOnConnect), false, "off by default")
        showPage(5)
        var sw = null
        tryVerify(function () { sw = findChild(win.contentItem, "autoRecordSwitch"); return sw !== null }, 10000)
        compare(sw.checked, false)
        var line = findChild(win.contentItem, "autoRecordLine")
        compare(line.text, "仅从标题栏开始记录。")
        var caption = findChild(sw.parent.parent.parent, "tileCaption")
        compare(caption.text, "测试仪连接时自动记录")
        tryCompare(caption, "truncated", false)

        replugDemo()
        compare(SessionRecorder.recording, false, "off: a connect records nothing")

        mouseClick(reveal(sw))
        compare(sw.checked, true)
        compare(settings.readKey(SettingsKeys.AutoRecordOnConnect), true)
        compare(line.text, "测试仪连接后即开始记录。")
        replugDemo()
        compare(SessionRecorder.recording, true, "on: the connect started a recording")
        compare(findChild(control(), "recordingDot").visible, true)

        mouseClick(findChild(control(), "recordButton"))
        compare(SessionRecorder.recording, false)
        mouseClick(reveal(sw))
        compare(settings.readKey(SettingsKeys.AutoRecordOnConnect), false)
        replugDemo()
        compare(SessionRecorder.recording, false)
    }
}
