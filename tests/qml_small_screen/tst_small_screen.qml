import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import GenToolbox 1.0
import GenControl.ScreenTools 1.0

// The main window on a 1280 x 720 desktop (this folder runs on such a
// screen): a geometry saved on a larger screen, and the menu at the
// window's minimum size.
TestCase {
    id: testCase
    name: "SmallScreen"

    property var win: null

    // The first frame: before it a grab or a click finds no scene to use.
    SignalSpy { id: frameSpy; signalName: "frameSwapped" }
    readonly property var settings: GenToolbox.genSettings

    function openWindow(x, y, width, height) {
        settings.setValue("valid", true, "windowGeometry")
        settings.setValue("x", x, "windowGeometry")
        settings.setValue("y", y, "windowGeometry")
        settings.setValue("width", width, "windowGeometry")
        settings.setValue("height", height, "windowGeometry")
        var component = Qt.createComponent("qrc:/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null)
        verify(win !== null)
        frameSpy.clear()
        frameSpy.target = win
        tryCompare(win, "_restoringWindowGeometry", false)
        tryVerify(function () { return frameSpy.count > 0 }, 5000, "the window is shown")
        return win
    }

    function cleanup() {
        if (win) {
            win.close()
            win.destroy()
            win = null
        }
        wait(0)
    }

    function initTestCase() {
        compare(ScreenTools.availableScreenWidth, 1280, "runs on a 1280 x 720 screen")
        compare(ScreenTools.availableScreenHeight, 720)
    }

    function test_saved_on_a_larger_screen_title_bar_is_brought_back() {
        var w = openWindow(600, 400, 1790, 993)
        tryCompare(w, "width", 1229)
        tryCompare(w, "height", 662)
        // Moved the least distance: the title bar ends at the screen's right
        // edge, and the height needs no move.
        tryCompare(w, "x", 1280 - 1229 + w.frameMargin)
        compare(w.y, 400)
        var bar = findChild(w.contentItem, "titleBar")
        var names = ["closeBtn", "normBtn", "minBtn", "topmostBtn", "updateBtn"]
        for (var i = 0; i < names.length; ++i) {
            var b = findChild(bar, names[i])
            var p = b.mapToGlobal(0, 0)
            verify(p.x >= 0 && p.x + b.width <= 1280 && p.y >= 0 && p.y + b.height <= 720,
                   names[i] + " on the screen at " + p.x + "," + p.y)
        }
        // And the user can press them: the close button closes.
        mouseClick(findChild(bar, "closeBtn"))
        tryCompare(w, "visible", false)
    }

    function test_reachable_position_is_kept() {
        // Its bottom lies below the screen, but the title bar can be reached.
        var w = openWindow(100, 300, 1000, 600)
        tryCompare(w, "width", 1000)
        compare(w.x, 100)
        compare(w.y, 300)
    }

    function test_menu_shows_a_scroll_bar_while_entries_do_not_fit() {
        var w = openWindow(10, 10, 100, 100)
        tryCompare(w, "width", w.minimumWidth)
        tryCompare(w, "height", w.minimumHeight)
        mouseClick(findChild(w.contentItem, "collapseButton"))
        tryCompare(findChild(w.contentItem, "leftMenuRect"), "width", w._leftMenuExpandedWidth)
        var menu = findChild(w.contentItem, "menuTool")
        var scrollBar = findChild(w.contentItem, "menuScrollBar")
        verify(scrollBar !== null, "the menu has a scroll bar")
        var last = findChild(w.contentItem, "menuButton5")
        tryVerify(function () { return menu.contentHeight > menu.height + 1 }, 2000, "the entries do not fit")
        tryCompare(last, "height", menu.expandedButtonHeight)
        verify(last.mapToItem(menu, 0, last.height).y > menu.height, "the last entry starts hidden")

        verify(scrollBar.visible)
        verify(scrollBar.size < 1)
        verify(scrollBar.width > 2 && scrollBar.height > menu.height / 2)
        // Drawn in the menu's accent colour over the dark panel.
        var handle = scrollBar.contentItem
        var p = handle.mapToItem(w.contentItem, handle.width / 2, handle.height / 2)
        var pixel = grabImage(w.contentItem).pixel(p.x, p.y)
        verify(pixel.g > pixel.r + 0.2, "the bar is visible: " + pixel)

        // The user drags it down to reach the last entry.
        mouseDrag(scrollBar, scrollBar.width / 2, handle.y + 4, 0, scrollBar.height)
        tryVerify(function () { return last.mapToItem(menu, 0, last.height).y <= menu.height }, 2000,
                  "the last entry is reachable")

        // With room for every entry the bar goes away.
        w.height = 662
        tryVerify(function () { return menu.contentHeight <= menu.height }, 2000)
        tryCompare(scrollBar, "visible", false)
    }
}
