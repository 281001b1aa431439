import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import "../../qml_support/settle.js" as Settle

// The real main window, created fresh for each case from the built-in
// resources, against the real toolbox and settings store.
TestCase {
    id: testCase
    name: "MainWindow"

    property var win: null
    readonly property var settings: GenToolbox.genSettings
    readonly property real unit: ScreenTools.defaultFontPixelWidth

    SignalSpy { id: widthSpy; signalName: "widthChanged" }
    Component { id: applySpyComponent; SignalSpy { signalName: "triggered" } }
    SignalSpy { id: frameSpy; signalName: "frameSwapped" }

    function storeGeometry(valid, x, y, width, height) {
        settings.setValue("valid", valid, "windowGeometry")
        settings.setValue("x", x, "windowGeometry")
        settings.setValue("y", y, "windowGeometry")
        settings.setValue("width", width, "windowGeometry")
        settings.setValue("height", height, "windowGeometry")
    }

    function openWindow() {
        var component = Qt.createComponent("qrc:/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null)
        verify(win !== null)
        frameSpy.clear()
        frameSpy.target = win
        tryCompare(win, "_restoringWindowGeometry", false)
        // Shown once; a later wait for a frame would wait out its time-out
        // when nothing changes.
        tryVerify(function () { return frameSpy.count > 0 }, 5000, "the window is shown")
        return win
    }

    // The window's rules do not depend on the instrument. A demo streaming
    // ten measurements a second keeps the first page (the pointer gauge)
    // animating in every window opened here, and on a software-rendered
    // display that makes each window several times slower to settle.
    function initTestCase() {
        SimScenario.setSilent(SimScenario.demoPath(), true)
    }
    function cleanupTestCase() {
        SimScenario.setSilent(SimScenario.demoPath(), false)
    }

    function init() {
        storeGeometry(false, 0, 0, -1, -1)
        settings.setValue("windowBackgroundOpacity", 0.92, "sysSettings")
    }

    function cleanup() {
        if (win) {
            win.close()
            win.destroy()
            win = null
        }
        wait(0)
    }

    // ---- Pure rules ----

    function test_restored_geometry_rule_data() {
        return [
            { tag: "not valid", valid: false, x: 10, y: 20, w: 900, h: 700, expect: null },
            { tag: "width 0", valid: true, x: 10, y: 20, w: 0, h: 700, expect: null },
            { tag: "height negative", valid: true, x: 10, y: 20, w: 900, h: -1, expect: null },
            { tag: "fits", valid: true, x: 10.4, y: 20.6, w: 900.4, h: 600, expect: { x: 10, y: 21, width: 900, height: 600 } },
            { tag: "larger than the screen", valid: true, x: -5, y: 3, w: 5000, h: 4000,
              expect: { x: -5, y: 3, width: 1229, height: 662 } },
            { tag: "below the minimum", valid: true, x: 0, y: 0, w: 100, h: 50, expect: { x: 0, y: 0, width: 720, height: 496 } },
        ]
    }
    function test_restored_geometry_rule(data) {
        var w = openWindow()
        // A 1280 x 720 desktop with minimum 720 x 496.
        var g = w.restoredGeometry(data.valid, data.x, data.y, data.w, data.h, 1280, 720, 720, 496)
        compare(g, data.expect)
    }

    function test_first_run_size_rule_data() {
        return [
            { tag: "large desktop", avail: [2560, 1440], expect: [179 * 8, 110 * 8] },
            { tag: "limited to 96 % x 92 %", avail: [1280, 720], expect: [1228.8, 662.4] },
            { tag: "never below the minimum", avail: [600, 400], expect: [720, 496] },
        ]
    }
    function test_first_run_size_rule(data) {
        var w = openWindow()
        var unit = 8
        var width = w.fitWidth(w.storedSizeOrDefault(false, 999, 179 * unit), data.avail[0], 90 * unit)
        var height = w.fitHeight(w.storedSizeOrDefault(false, 999, 110 * unit), data.avail[1], 62 * unit)
        fuzzyCompare(width, data.expect[0], 0.001)
        fuzzyCompare(height, data.expect[1], 0.001)
        compare(w.storedSizeOrDefault(true, 0, 77), 77, "width 0 falls back to the first-run size")
        compare(w.storedSizeOrDefault(true, 640, 77), 640)
    }

    function test_left_edge_rule_keeps_right_edge_data() {
        return [
            { tag: "inside the limits", cx: 400, expect: { x: 400, width: 1100 } },
            { tag: "past the minimum", cx: 1450, expect: { x: 780, width: 720 } },
            { tag: "far past the right edge", cx: 4000, expect: { x: 780, width: 720 } },
        ]
    }
    function test_left_edge_rule_keeps_right_edge(data) {
        var w = openWindow()
        var start = { x: 300, y: 100, width: 1200, height: 800, fixedRight: 1500, fixedBottom: 900 }
        var g = w.resizedGeometry(start, data.cx, 500, true, false, false, false, 720, 496)
        compare(g.x, data.expect.x)
        compare(g.width, data.expect.width)
        compare(g.x + g.width, 1500)
        compare(g.y, 100)
        compare(g.height, 800)
    }

    function test_top_and_corner_rules() {
        var w = openWindow()
        var start = { x: 300, y: 100, width: 1200, height: 800, fixedRight: 1500, fixedBottom: 900 }
        var top = w.resizedGeometry(start, 0, 800, false, true, false, false, 720, 496)
        compare([top.y, top.height], [404, 496], "the bottom edge stays while the top stops at the minimum")
        var br = w.resizedGeometry(start, 1000, 700, false, false, true, true, 720, 496)
        compare([br.x, br.y, br.width, br.height], [300, 100, 720, 600])
    }

    function test_shield_opacity_data() {
        return [
            { tag: "fully transparent", opacity: 0, shield: 0.1512, visible: true },
            { tag: "threshold", opacity: 0.42, shield: 0, visible: false },
            { tag: "opaque", opacity: 1, shield: 0, visible: false },
            { tag: "clamped below", opacity: -2, shield: 0.1512, visible: true },
            { tag: "clamped above", opacity: 3, shield: 0, visible: false },
        ]
    }
    function test_shield_opacity(data) {
        var w = openWindow()
        w.setWindowBackgroundOpacity(data.opacity)
        verify(w.windowBackgroundOpacity >= 0 && w.windowBackgroundOpacity <= 1)
        fuzzyCompare(w.windowBackdropShieldOpacity, data.shield, 1e-9)
        compare(findChild(w.contentItem, "shield").visible, data.visible)
    }

    // ---- The live window ----

    function test_first_run_window_size() {
        var w = openWindow()
        var expectedWidth = Math.max(w.minimumWidth, Math.min(0.96 * ScreenTools.availableScreenWidth, 179 * unit))
        var expectedHeight = Math.max(w.minimumHeight, Math.min(0.92 * ScreenTools.availableScreenHeight, 110 * unit))
        fuzzyCompare(w.width, expectedWidth, 1)
        fuzzyCompare(w.height, expectedHeight, 1)
    }

    function test_stored_geometry_restore_data() {
        return [
            { tag: "valid", stored: [true, 40, 30, 1000, 700], restored: true },
            { tag: "not valid", stored: [false, 40, 30, 1000, 700], restored: false },
            { tag: "width 0", stored: [true, 40, 30, 0, 700], restored: false },
            { tag: "larger than the screen", stored: [true, 40, 30, 9000, 9000], restored: true },
        ]
    }
    function test_stored_geometry_restore(data) {
        var s = data.stored
        storeGeometry(s[0], s[1], s[2], s[3], s[4])
        var w = openWindow()
        var firstRunWidth = Math.max(w.minimumWidth, Math.min(0.96 * ScreenTools.availableScreenWidth, 179 * unit))
        if (data.restored) {
            var width = Math.round(Math.max(w.minimumWidth, Math.min(s[3], 0.96 * ScreenTools.availableScreenWidth)))
            var height = Math.round(Math.max(w.minimumHeight, Math.min(s[4], 0.92 * ScreenTools.availableScreenHeight)))
            tryCompare(w, "width", width)
            tryCompare(w, "height", height)
            tryCompare(w, "x", s[1])
            tryCompare(w, "y", s[2])
        } else {
            fuzzyCompare(w.width, firstRunWidth, 1)
        }
    }

    function test_geometry_save_is_debounced() {
        storeGeometry(true, 40, 30, 1000, 700)
        var w = openWindow()
        tryCompare(w, "width", 1000)
        var timer = findChild(w, "saveWindowGeometryTimer")
        tryCompare(timer, "running", false)
        w.x = 120
        tryVerify(function () { return timer.running }, 5000, "a move arms the save timer")
        compare(w.x, 120)
        compare(settings.iValue("x", -1, "windowGeometry"), 40, "nothing written during the quiet time")
        tryCompare(timer, "running", false, 10000)
        compare(settings.iValue("x", -1, "windowGeometry"), 120)
        compare(settings.iValue("width", -1, "windowGeometry"), 1000)
        compare(settings.bValue("valid", false, "windowGeometry"), true)
    }

    function test_no_save_while_maximized() {
        storeGeometry(true, 40, 30, 1000, 700)
        var w = openWindow()
        tryCompare(w, "width", 1000)
        w.showMaximized()
        tryCompare(w, "visibility", Window.Maximized)
        compare(w.frameMargin, 0)
        var timer = findChild(w, "saveWindowGeometryTimer")
        timer.stop()
        w.scheduleSaveWindowGeometry()
        compare(timer.running, false, "no save is scheduled while maximized")
        w.saveWindowGeometry()
        compare(settings.iValue("width", -1, "windowGeometry"), 1000, "a direct save writes nothing")

        w.showNormal()
        tryCompare(w, "visibility", Window.Windowed)
        w.x = 64
        tryVerify(function () { return settings.iValue("x", -1, "windowGeometry") === 64 }, 2000,
                  "back to normal, a move is saved after the quiet time")
    }

    function test_resize_coalescing() {
        storeGeometry(true, 40, 30, 1000, 700)
        var w = openWindow()
        tryCompare(w, "width", 1000)
        widthSpy.target = w
        widthSpy.clear()
        // Counted where the window asks for its geometry: the X server's
        // answers can come late on a loaded machine and report an older size
        // on the way.
        var applySpy = createTemporaryObject(applySpyComponent, testCase, { target: findChild(w, "resizeApplyTimer") })
        w.beginResize(1040, 400)
        compare(w.resizingWindow, true)
        for (var i = 1; i <= 60; ++i)
            w.resizeWindow(false, false, true, false, 1040 + 5 * i, 400)
        compare(widthSpy.count, 0, "moves only record the wanted geometry")
        tryCompare(w, "width", 1300)
        compare(applySpy.count, 1, "sixty moves, one geometry change")
        w.endResize()
        compare(w.resizingWindow, false)
    }

    function test_resize_rate_is_bounded() {
        storeGeometry(true, 40, 30, 1000, 700)
        var w = openWindow()
        tryCompare(w, "width", 1000)
        widthSpy.target = w
        widthSpy.clear()
        w.beginResize(1040, 400)
        var started = Date.now()
        var moves = 0
        // Moves arrive far faster than the apply timer. A fixed number of
        // them rather than a fixed time: the window shows a live page, and on
        // a loaded machine the events between moves take longer, which only
        // stretches the run, not the bound below.
        while (moves < 120) {
            w.resizeWindow(false, false, true, false, 1040 + (moves % 200), 400)
            ++moves
            if (moves % 4 === 0)
                wait(1)
        }
        var elapsed = Date.now() - started
        w.endResize()
        wait(50)
        verify(widthSpy.count < moves / 2, widthSpy.count + " geometry changes for " + moves + " moves")
        verify(widthSpy.count <= Math.ceil(elapsed / 16) + 2,
               widthSpy.count + " geometry changes in " + elapsed + " ms for " + moves + " moves")
    }

    function test_left_edge_drag_on_window() {
        storeGeometry(true, 300, 100, 1200, 800)
        var w = openWindow()
        tryCompare(w, "width", 1200)
        tryCompare(w, "x", 300)
        w.beginResize(302, 500)
        compare(w.resizeFixedRight, 1500)
        w.resizeWindow(true, false, false, false, 1450, 500)
        w.endResize()
        tryCompare(w, "width", w.minimumWidth)
        tryCompare(w, "x", 1500 - w.minimumWidth)
        compare(w.x + w.width, 1500)
    }

    function test_resize_handles_drive_the_window() {
        var w = openWindow()
        var handle = findChild(w.contentItem, "resizeBottomRight")
        verify(handle !== null)
        verify(handle.enabled)
        compare(handle.cursorShape, Qt.SizeFDiagCursor)
        compare(findChild(w.contentItem, "resizeTopRight").cursorShape, Qt.SizeBDiagCursor)
        compare(findChild(w.contentItem, "resizeLeft").cursorShape, Qt.SizeHorCursor)
        compare(findChild(w.contentItem, "resizeTop").cursorShape, Qt.SizeVerCursor)
        mousePress(handle, 4, 4)
        compare(w.resizingWindow, true)
        mouseMove(handle, 6, 6, 0, Qt.LeftButton)
        mouseRelease(handle, 6, 6)
        compare(w.resizingWindow, false)
        w.showMaximized()
        tryCompare(w, "visibility", Window.Maximized)
        compare(handle.enabled, false, "no drag resize of a maximized window")
    }

    function test_drop_shadow_gate() {
        settings.setValue("windowBackgroundOpacity", 0.5, "sysSettings")
        var w = openWindow()
        compare(w.windowBackgroundOpacity, 0.5)
        tryCompare(w, "_loadWindowEffects", true, 10000)
        var loader = findChild(w.contentItem, "shadowLoader")
        compare(loader.item, null, "no shadow below 0.8")
        w.setWindowBackgroundOpacity(0.79)
        compare(loader.item, null)
        w.setWindowBackgroundOpacity(0.8)
        tryVerify(function () { return loader.item !== null })
        compare(loader.item.shadowVisible, true)
        w.resizingWindow = true
        compare(loader.item.shadowVisible, false, "hidden during a drag resize")
        w.resizingWindow = false
        w.setWindowBackgroundOpacity(0.3)
        compare(loader.item, null)
    }

    function test_menu_collapse() {
        var w = openWindow()
        compare(w.leftMenuCollapsed, true)
        var logo = findChild(w.contentItem, "logoImage")
        var version = findChild(w.contentItem, "versionLabel")
        var rights = findChild(w.contentItem, "rightsLabel")
        var title = findChild(w.contentItem, "menuTitle0")
        var icon = findChild(w.contentItem, "menuIcon0")
        verify(logo && version && rights && title && icon)
        compare(logo.visible, false)
        compare(version.visible, false)
        compare(rights.visible, false)
        compare(icon.visible, true)
        tryCompare(findChild(w.contentItem, "menuRow0"), "visible", false)

        mouseClick(findChild(w.contentItem, "collapseButton"))
        compare(w.leftMenuCollapsed, false)
        compare(logo.visible, true)
        compare(version.visible, true)
        compare(rights.visible, true)
        tryCompare(findChild(w.contentItem, "menuRow0"), "visible", true)
        tryCompare(icon, "visible", false)
        compare(version.text, "版本号:" + GenToolbox.version)
        compare(title.text, "主供电检测")
        // 33 w expanded, 8 w collapsed.
        tryCompare(findChild(w.contentItem, "leftMenuRect"), "width", 33 * unit)

        mouseClick(findChild(w.contentItem, "collapseButton"))
        compare(w.leftMenuCollapsed, true)
        compare(logo.visible, false)
        compare(version.visible, false)
        compare(rights.visible, false)
        tryCompare(findChild(w.contentItem, "menuRow0"), "visible", false)
        tryCompare(icon, "visible", true)
        tryCompare(findChild(w.contentItem, "leftMenuRect"), "width", 8 * unit)
    }

    function test_one_page_loader_active() {
        var w = openWindow()
        tryCompare(w, "_loadInitialPage", true)
        var stack = findChild(w.contentItem, "rightStack")
        compare(stack.currentIndex, 0)
        var menu = findChild(w.contentItem, "menuTool")
        menu.selectIndex(4, true)
        compare(stack.currentIndex, 4)
        // A page still being built when it was left finishes first.
        var pageCount = GenToolbox.toolsManager.settingsPages.length
        compare(pageCount, 7)
        for (var i = 0; i < pageCount; ++i) {
            var loader = findChild(w.contentItem, "pageLoader" + i)
            verify(loader !== null, "loader " + i)
            tryCompare(loader, "active", i === 4, 10000, "loader " + i)
        }
        compare(findChild(w.contentItem, "menuButton4").checked, true)
        compare(findChild(w.contentItem, "menuButton0").checked, false)
    }

    // Leaving a page while it is being built: it is not torn down half-made
    // (that crashes Qt) but finishes out of sight and is let go after.
    function test_page_left_while_built_finishes_hidden() {
        var w = openWindow()
        tryCompare(w, "_loadInitialPage", true)
        var menu = findChild(w.contentItem, "menuTool")
        var wave = findChild(w.contentItem, "pageLoader1")
        var seen = { building: false, leftWhileBuilding: false, built: false, shown: false }
        // The switch comes on the next turn of the event loop, as a click
        // would, while the page is still being built.
        var leave = function () {
            seen.leftWhileBuilding = wave.status === Loader.Loading
            menu.selectIndex(4, true)
        }
        var watch = function () {
            if (wave.status === Loader.Loading && !seen.building) {
                seen.building = true
                Qt.callLater(leave)
            }
        }
        var onItem = function () {
            if (wave.item) {
                seen.built = true
                seen.shown = seen.shown || wave.visible
            }
        }
        wave.statusChanged.connect(watch)
        wave.itemChanged.connect(onItem)
        menu.selectIndex(1, true)
        tryVerify(function () { return seen.building }, 10000, "the wave page was never being built")
        tryCompare(findChild(w.contentItem, "rightStack"), "currentIndex", 4)
        if (!seen.leftWhileBuilding) {
            wave.statusChanged.disconnect(watch)
            wave.itemChanged.disconnect(onItem)
            skip("the page was complete within one turn of the event loop")
        }
        // The page may finish, and be let go, while the switch is being
        // checked: whatever moment this is, a page still held is hidden.
        if (wave.active)
            compare(wave.visible, false)
        tryCompare(wave, "active", false, 10000)
        wave.statusChanged.disconnect(watch)
        wave.itemChanged.disconnect(onItem)
        verify(seen.built, "the page was given up before it was complete")
        compare(seen.shown, false)
        compare(wave.item, null)
        var settings = findChild(w.contentItem, "pageLoader4")
        tryVerify(function () { return settings.item !== null }, 10000)
        compare(settings.visible, true)
    }

    function test_menu_select_index_bounds() {
        var w = openWindow()
        var menu = findChild(w.contentItem, "menuTool")
        var spy = createTemporaryQmlObject("import QtTest 1.15; SignalSpy { signalName: \"sClick2\" }", testCase)
        spy.target = menu
        menu.selectIndex(2, false)
        compare(menu.currentIndex, 2)
        compare(spy.count, 0, "no signal when asked not to emit")
        menu.selectIndex(7, true)
        menu.selectIndex(-1, true)
        compare(menu.currentIndex, 2, "indices outside the model are ignored")
        compare(spy.count, 0)
        menu.selectIndex(1)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], 1)
        compare(spy.signalArguments[0][1], "电源波形分析")
    }

    function test_title_bar_maximize_and_topmost() {
        var w = openWindow()
        var bar = findChild(w.contentItem, "titleBar")
        var drag = findChild(bar, "dragArea")
        mouseDoubleClickSequence(drag, 200, 10)
        tryCompare(w, "visibility", Window.Maximized)
        compare(bar.isMaximized, true)

        var topmost = findChild(bar, "topmostBtn")
        // The maximized window's title bar places its buttons again when it
        // is next polished; a click before that lands where they were.
        verify(Settle.settle(testCase, bar), "the title bar's layout never settled")
        mouseClick(topmost)
        compare(w.alwaysOnTop, true)
        verify((w.flags & Qt.WindowStaysOnTopHint) !== 0)
        tryCompare(w, "visibility", Window.Maximized)
        compare(bar.isMaximized, true, "a maximized window stays maximized")

        w.toggleAlwaysOnTop()
        compare(w.alwaysOnTop, false)
        compare(w.flags & Qt.WindowStaysOnTopHint, 0)
        tryCompare(w, "visibility", Window.Maximized)

        bar.toggleMaximized()
        tryCompare(w, "visibility", Window.Windowed)
        compare(bar.isMaximized, false)
    }
}
