import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import GenToolbox 1.0
import CUpgradeControl 1.0
import "../../qml_support/settle.js" as Settle

// The whole update as a user runs it from the title bar: the real update
// controller downloads from the loopback server, and the dialog's button
// label is read at every status the controller reports.
TestCase {
    id: testCase
    name: "UpdateFlow"

    property var win: null

    // The first frame: before it a grab or a click finds no scene to use.
    SignalSpy { id: frameSpy; signalName: "frameSwapped" }
    property var seen: []
    readonly property var settings: GenToolbox.genSettings
    readonly property string cancelText: "取消升级"
    readonly property string installText: "开始安装"

    function initTestCase() {
        verify(TestBench.startHttpServer(), "the loopback server runs")
        settings.setValue("serverHost", "http://127.0.0.1", "sysSettings")
        settings.setValue("apiPort", TestBench.httpPort(), "sysSettings")
        // The automatic check at start-up must not open its notice in the
        // middle of a case: the offered version is an ignored one, which
        // only a check the user asks for still reports.
        settings.setValue("ignoredVersion", "1.2.0", "upgrade")
    }

    function offer(sha256) {
        verify(TestBench.setHttpRoute("/api/check_version", {
            method: "POST",
            body: JSON.stringify({ data: { need_update: true, latest_version: "1.2.0", desc: "notes",
                                           url: TestBench.httpBaseUrl() + "/installer", sha256: sha256 } })
        }))
    }

    function init() {
        verify(TestBench.setHttpRoute("/installer", {
            size: 200000, pattern: "installer-bytes;", slow: { bytes: 100000, intervalMs: 150 }
        }))
        settings.setValue("valid", true, "windowGeometry")
        settings.setValue("x", 60, "windowGeometry")
        settings.setValue("y", 40, "windowGeometry")
        settings.setValue("width", 1000, "windowGeometry")
        settings.setValue("height", 700, "windowGeometry")
        var component = Qt.createComponent("qrc:/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null)
        verify(win !== null)
        frameSpy.clear()
        frameSpy.target = win
        tryCompare(win, "_restoringWindowGeometry", false)
        tryVerify(function () { return frameSpy.count > 0 }, 5000, "the window is shown")
        // Keys go to the window that has the focus.
        win.requestActivate()
        tryCompare(win, "active", true)
        seen = []
        // Connected after the dialog's own handler, so each entry shows what
        // the dialog made of the status.
        CUpgradeControl.updateStatus.connect(record)
    }

    function cleanup() {
        CUpgradeControl.updateStatus.disconnect(record)
        if (win) {
            win.close()
            win.destroy()
            win = null
        }
        wait(0)
    }

    function upgrade() { return findChild(win.contentItem, "upgradeWindow") }
    function item(name) {
        var i = findChild(upgrade(), name)
        verify(i !== null, name)
        return i
    }

    // As a user would: to the window that has the keyboard.
    function pressEscape() {
        tryCompare(win, "active", true)
        keyClick(Qt.Key_Escape)
    }

    function record(status) {
        seen = seen.concat([{ status: status, label: item("downloadButton").text }])
    }

    function ended(list) {
        var finished = 0
        for (var i = 0; i < list.length; ++i) {
            if (list[i].status === CUpgradeControl.UPC_NetworkError || list[i].status === CUpgradeControl.UPC_Canceled)
                return true
            if (list[i].status === CUpgradeControl.UPC_Finished && ++finished === 2)
                return true
        }
        return false
    }

    // Runs of the same status and label folded into one entry.
    function folded(list) {
        var out = []
        for (var i = 0; i < list.length; ++i) {
            var text = list[i].status + " " + list[i].label
            if (out.length === 0 || out[out.length - 1] !== text)
                out.push(text)
        }
        return out
    }

    // Update button, answer, "Upgrade": then the download runs to its end.
    function download(sha256) {
        offer(sha256)
        mouseClick(findChild(findChild(win.contentItem, "titleBar"), "updateBtn"))
        compare(upgrade().visible, true)
        tryCompare(item("upgradeButton"), "visible", true, 5000)
        // The buttons' row lays itself out again for the new button when it
        // is next polished, and a frame may end before that: a click would
        // land where the buttons were.
        verify(Settle.settle(testCase, upgrade()), "the dialog's layout never settled")
        seen = []
        mouseClick(item("upgradeButton"))
        compare(item("downloadView").visible, true)
        tryVerify(function () { return ended(seen) }, 10000, "the download ends")
    }

    function test_label_through_a_bad_then_a_good_download() {
        download("0".repeat(64))
        var S = CUpgradeControl
        compare(folded(seen), [S.UPC_Start + " " + cancelText, S.UPC_Download + " " + cancelText,
                               S.UPC_Finished + " " + cancelText, S.UPC_NetworkError + " " + cancelText])
        compare(item("showMessage").text, "更新失败，请检查网络是否正常.")
        compare(item("downloadButton").text, cancelText)
        verify(!TestBench.fileExists(TestBench.installerPath()), "the bad file is gone")
        mouseClick(item("downloadButton"))
        compare(upgrade().visible, false)

        // The next download, with the right digest, shows "install" only
        // once the controller has verified the file.
        download(TestBench.httpRouteSha256("/installer"))
        compare(folded(seen), [S.UPC_Start + " " + cancelText, S.UPC_Download + " " + cancelText,
                               S.UPC_Finished + " " + cancelText, S.UPC_Finished + " " + installText])
        compare(item("downloadButton").text, installText)
        verify(TestBench.fileExists(TestBench.installerPath()))
    }

    function test_escape_after_a_finished_download() {
        download(TestBench.httpRouteSha256("/installer"))
        compare(item("downloadButton").text, installText)
        pressEscape()
        compare(upgrade().visible, false, "Escape closes the dialog")
        verify(win.visible, "and only the dialog")
        wait(200)
        verify(TestBench.fileExists(TestBench.installerPath()), "the verified installer is kept")
        compare(folded(seen).length, 4, "no further status after Escape")
    }

    function test_title_bar_close_after_a_finished_download() {
        download(TestBench.httpRouteSha256("/installer"))
        compare(upgrade().visible, true)
        mouseClick(findChild(findChild(win.contentItem, "titleBar"), "closeBtn"))
        tryCompare(win, "visible", false)
        verify(TestBench.fileExists(TestBench.installerPath()), "the verified installer is kept")
    }

    function test_escape_in_the_other_views_data() {
        return [
            { tag: "question view", download: false },
            { tag: "download running", download: true },
        ]
    }
    function test_escape_in_the_other_views(data) {
        // Long enough that Escape comes in the middle of it.
        verify(TestBench.setHttpRoute("/installer", { size: 3000000, slow: { bytes: 100000, intervalMs: 100 } }))
        offer(TestBench.httpRouteSha256("/installer"))
        mouseClick(findChild(findChild(win.contentItem, "titleBar"), "updateBtn"))
        tryCompare(item("upgradeButton"), "visible", true, 5000)
        verify(Settle.settle(testCase, upgrade()), "the dialog's layout never settled")
        if (data.download) {
            seen = []
            mouseClick(item("upgradeButton"))
            tryVerify(function () { return seen.some(function (e) { return e.status === CUpgradeControl.UPC_Download }) },
                      5000)
        }
        if (!data.download) {
            // The pointer still rests on the update button: its tool tip is open.
            var updateButton = findChild(findChild(win.contentItem, "titleBar"), "updateBtn")
            tryVerify(function () { return updateButton.ToolTip.toolTip.opened }, 3000)
        }
        pressEscape()
        compare(upgrade().visible, false)
        if (data.download) {
            // Escape there is the visible "Cancel upgrade": the transfer stops.
            tryVerify(function () { return ended(seen) }, 10000)
            compare(seen[seen.length - 1].status, CUpgradeControl.UPC_Canceled)
        }
    }

    // A copy installed by the distribution's package manager: the check
    // still runs and the dialog names the newer version, but points at the
    // package manager and offers nothing to download; nothing is fetched,
    // whether by the dialog's buttons or by Enter and Escape.
    function test_packaged_build_points_at_the_package_manager_data() {
        return [
            { tag: "Chinese", language: 0, text: "Ampliq 有新版本：请用系统的软件包管理器安装。" },
            { tag: "English", language: 1,
              text: "A newer version of Ampliq exists: install it with your package manager." },
        ]
    }
    function test_packaged_build_points_at_the_package_manager(data) {
        verify(TestBench.setPackageManaged(CUpgradeControl, true))
        try {
            settings.setValue("language", data.language)
            verify(TestBench.resetHttpServer())
            verify(TestBench.setHttpRoute("/installer", { size: 2000, pattern: "installer-bytes;" }))
            offer(TestBench.httpRouteSha256("/installer"))
            mouseClick(findChild(findChild(win.contentItem, "titleBar"), "updateBtn"))
            tryCompare(item("headline"), "text", data.text, 5000)
            compare(item("questionView").visible, true)
            compare(item("upgradeButton").visible, false, "no download is offered")
            compare(item("cancelButton").visible, true)
            // The answer's version still reaches the user.
            verify(item("updateMessage").text.indexOf("1.2.0") >= 0, item("updateMessage").text)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            compare(item("downloadView").visible, false)
            mouseClick(item("cancelButton"))
            compare(upgrade().visible, false)
            // The same version offered by the automatic check (not ignored
            // this time) opens the same notice.
            settings.setValue("ignoredVersion", "", "upgrade")
            CUpgradeControl.checkUpdate(TestBench.httpBaseUrl() + "/api/check_version")
            tryCompare(upgrade(), "visible", true, 5000)
            compare(item("headline").text, data.text)
            compare(item("upgradeButton").visible, false)
            // Even asked directly, the controller starts nothing: a download
            // would report its start before startUpdate returns.
            seen = []
            CUpgradeControl.startUpdate(TestBench.httpBaseUrl() + "/installer")
            compare(seen.length, 0, JSON.stringify(seen))
            var paths = TestBench.httpRequests().map(function (r) { return r.path })
            compare(paths.filter(function (p) { return p === "/api/check_version" }).length, 2, paths)
            compare(paths.filter(function (p) { return p === "/installer" }).length, 0, paths)
        } finally {
            verify(TestBench.setPackageManaged(CUpgradeControl, false))
            settings.setValue("ignoredVersion", "1.2.0", "upgrade")
            settings.setValue("language", 0)
        }
    }

    // An offer whose signature the program's key does not verify (a build
    // without a key verifies none): "Upgrade" fetches nothing, the dialog
    // says why, and the download is left to the browser or closed.
    function test_refused_offer_says_why_and_offers_the_browser_data() {
        return [
            { tag: "browser", button: "browserButton", opens: 1 },
            { tag: "close", button: "closeRefusedButton", opens: 0 },
        ]
    }
    function test_refused_offer_says_why_and_offers_the_browser(data) {
        verify(TestBench.resetHttpServer())
        verify(TestBench.setHttpRoute("/installer", { size: 2000, pattern: "installer-bytes;" }))
        verify(TestBench.setHttpRoute("/api/check_version", {
            method: "POST",
            body: JSON.stringify({ data: { need_update: true, latest_version: "1.2.0", desc: "notes",
                                           url: TestBench.httpBaseUrl() + "/installer",
                                           sha256: TestBench.httpRouteSha256("/installer"),
                                           signature: "c2lnbmVkIGJ5IHNvbWVib2R5IGVsc2U=" } })
        }))
        TestBench.clearOpenedUrls()
        mouseClick(findChild(findChild(win.contentItem, "titleBar"), "updateBtn"))
        tryCompare(item("upgradeButton"), "visible", true, 5000)
        verify(Settle.settle(testCase, upgrade()), "the dialog's layout never settled")
        seen = []
        mouseClick(item("upgradeButton"))
        tryCompare(item("refusedView"), "visible", true, 5000)
        compare(item("downloadView").visible, false)
        compare(item("questionView").visible, false)
        compare(item("refusalLabel").text, "更新的签名与本程序的密钥不符，因此不会安装。")
        compare(item("browserButton").text, "在浏览器中打开下载")
        compare(seen.length, 0, "no download started: " + JSON.stringify(seen))
        verify(Settle.settle(testCase, upgrade()), "the dialog's layout never settled")
        mouseClick(item(data.button))
        compare(upgrade().visible, false)
        compare(TestBench.openedUrls.length, data.opens)
        if (data.opens)
            compare(TestBench.openedUrls[0], TestBench.httpBaseUrl() + "/installer")
        var paths = TestBench.httpRequests().map(function (r) { return r.path })
        compare(paths.filter(function (p) { return p === "/installer" }).length, 0, paths)
    }
}
