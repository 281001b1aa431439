import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import GenToolbox 1.0
import "../../qml_support/settle.js" as Settle

// Every title-bar button pressed with the mouse, as a user would, on the real
// main window; the update check goes to the loopback server.
TestCase {
    id: testCase
    name: "TitleBarButtons"

    property var win: null

    // The first frame: before it a grab or a click finds no scene to use.
    SignalSpy { id: frameSpy; signalName: "frameSwapped" }
    readonly property var settings: GenToolbox.genSettings

    function initTestCase() {
        verify(TestBench.startHttpServer(), "the loopback server runs")
        settings.setValue("serverHost", "http://127.0.0.1", "sysSettings")
        settings.setValue("apiPort", TestBench.httpPort(), "sysSettings")
        // The automatic check at start-up must not open its notice during a
        // case: the offered version is an ignored one, which only a check
        // the user asks for still reports.
        settings.setValue("ignoredVersion", "1.2.0", "upgrade")
    }

    function init() {
        verify(TestBench.resetHttpServer())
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
        tryCompare(win, "width", 1000)
        tryVerify(function () { return frameSpy.count > 0 }, 5000, "the window is shown")
    }

    function cleanup() {
        if (win) {
            win.close()
            win.destroy()
            win = null
        }
        wait(0)
    }

    function button(name) {
        var b = findChild(findChild(win.contentItem, "titleBar"), name)
        verify(b !== null, name)
        return b
    }

    function checkRequests() {
        return TestBench.httpRequests().filter(function (r) { return r.path === "/api/check_version" })
    }

    function test_update_button_opens_the_checking_dialog() {
        verify(TestBench.setHttpRoute("/api/check_version", {
            method: "POST",
            body: JSON.stringify({ data: { need_update: true, latest_version: "1.2.0", desc: "Faster charts",
                                           url: TestBench.httpBaseUrl() + "/installer", sha256: "0" } }),
            delayMs: 300
        }))
        var upgrade = findChild(win.contentItem, "upgradeWindow")
        compare(upgrade.visible, false)
        mouseClick(button("updateBtn"))
        compare(upgrade.visible, true)
        compare(findChild(upgrade, "headline").text, "正在检测更新，请稍候..")
        compare(findChild(upgrade, "upgradeButton").visible, false)
        // The button also asked the server, and its answer fills the dialog.
        tryVerify(function () { return checkRequests().length > 0 }, 5000, "the check reached the server")
        tryCompare(findChild(upgrade, "headline"), "text", "检测到新的软件版本，是否现在升级?", 5000)
        verify(findChild(upgrade, "updateMessage").text.indexOf("最新版本:1.2.0") >= 0)
        compare(findChild(upgrade, "upgradeButton").visible, true)
        // The buttons' row places Cancel again, left of the new button, when
        // it is next polished; a frame may end before that (one the render
        // thread was still drawing), and a click then lands where Cancel
        // was, on the upgrade button.
        verify(Settle.settle(testCase, upgrade), "the dialog's layout never settled")
        mouseClick(findChild(upgrade, "cancelButton"))
        compare(upgrade.visible, false)
    }

    function test_pin_button() {
        var pin = button("topmostBtn")
        compare(pin.iconSource, "qrc:/basic/Unpin.svg")
        mouseMove(pin, pin.width / 2, pin.height / 2)
        tryCompare(pin, "hovered", true)
        compare(pin.tip, "窗口置顶")
        mouseClick(pin)
        compare(win.alwaysOnTop, true)
        verify((win.flags & Qt.WindowStaysOnTopHint) !== 0)
        compare(pin.iconSource, "qrc:/basic/Pinned.svg")
        compare(pin.tip, "取消置顶")
        tryCompare(win, "visible", true)
        mouseClick(pin)
        compare(win.alwaysOnTop, false)
        compare(win.flags & Qt.WindowStaysOnTopHint, 0)
        compare(pin.iconSource, "qrc:/basic/Unpin.svg")
    }

    function test_maximize_button() {
        mouseClick(button("normBtn"))
        tryCompare(win, "visibility", Window.Maximized)
        compare(findChild(win.contentItem, "titleBar").isMaximized, true)
        compare(win.frameMargin, 0)
        mouseClick(button("normBtn"))
        tryCompare(win, "visibility", Window.Windowed)
        tryCompare(win, "width", 1000)
    }

    function test_minimize_button() {
        mouseClick(button("minBtn"))
        tryCompare(win, "visibility", Window.Minimized)
        win.showNormal()
        tryCompare(win, "visibility", Window.Windowed)
    }

    function test_close_button() {
        win.x = 130
        mouseClick(button("closeBtn"))
        tryCompare(win, "visible", false)
        compare(settings.iValue("x", -1, "windowGeometry"), 130, "closing saved the geometry")
    }
}
