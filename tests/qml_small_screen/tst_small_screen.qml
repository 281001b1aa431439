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

    // Geometries saved on other screens, opened on this 1280 x 720 one:
    // the window comes up whole inside the screen, moved in before it is
    // made smaller, never below its minimum size.
    function test_saved_geometry_is_fitted_into_the_screen_data() {
        return [
            { tag: "saved on a larger screen", at: [600, 400, 1790, 993], expect: [51, 58, 1229, 662] },
            { tag: "bottom below the screen", at: [100, 300, 1000, 600], expect: [100, 120, 1000, 600] },
            { tag: "fits: unchanged", at: [100, 50, 1000, 600], expect: [100, 50, 1000, 600] },
            { tag: "left of and above the screen", at: [-400, -300, 1000, 600], expect: [0, 0, 1000, 600] },
            { tag: "far right, below the minimum", at: [5000, 5000, 100, 100], expect: ["min", "min", "min", "min"] },
        ]
    }
    function test_saved_geometry_is_fitted_into_the_screen(data) {
        var w = openWindow(data.at[0], data.at[1], data.at[2], data.at[3])
        var expect = data.expect
        if (expect[0] === "min")
            expect = [1280 - w.minimumWidth, 720 - w.minimumHeight, w.minimumWidth, w.minimumHeight]
        tryCompare(w, "width", expect[2])
        tryCompare(w, "height", expect[3])
        tryCompare(w, "x", expect[0])
        tryCompare(w, "y", expect[1])
        verify(w.x >= 0 && w.y >= 0 && w.x + w.width <= 1280 && w.y + w.height <= 720)
        // What the user sees: the title bar's buttons and the page's bottom
        // edge are on the screen.
        var bar = findChild(w.contentItem, "titleBar")
        var names = ["closeBtn", "normBtn", "minBtn", "topmostBtn", "updateBtn"]
        for (var i = 0; i < names.length; ++i) {
            var b = findChild(bar, names[i])
            var p = b.mapToGlobal(0, 0)
            verify(p.x >= 0 && p.x + b.width <= 1280 && p.y >= 0 && p.y + b.height <= 720,
                   names[i] + " on the screen at " + p.x + "," + p.y)
        }
        var bottom = w.contentItem.mapToGlobal(0, w.contentItem.height)
        verify(bottom.y <= 720, "the window's bottom edge at " + bottom.y)
        // And the user can press them: the close button closes.
        mouseClick(findChild(bar, "closeBtn"))
        tryCompare(w, "visible", false)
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
