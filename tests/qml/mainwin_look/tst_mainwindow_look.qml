import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import GenToolbox 1.0
import GenControl.ScreenTools 1.0

// What the main window draws, read from grabs of the real window: the
// title-bar icons, the frame's alpha with and without its shadow, the rounded
// corners and the upgrade dialog's dimming.
TestCase {
    id: testCase
    name: "MainWindowLook"

    property var win: null

    // The first frame: before it a grab or a click finds no scene to use.
    SignalSpy { id: frameSpy; signalName: "frameSwapped" }
    readonly property var settings: GenToolbox.genSettings

    // A window at a known place and size, without a page, whose drop shadow
    // loads only when the test says so.
    function openWindow(opacity) {
        settings.setValue("valid", true, "windowGeometry")
        settings.setValue("x", 60, "windowGeometry")
        settings.setValue("y", 40, "windowGeometry")
        settings.setValue("width", 1000, "windowGeometry")
        settings.setValue("height", 700, "windowGeometry")
        settings.setValue("windowBackgroundOpacity", opacity === undefined ? 0.92 : opacity, "sysSettings")
        var component = Qt.createComponent("qrc:/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null)
        verify(win !== null)
        frameSpy.clear()
        frameSpy.target = win
        findChild(win, "startupEffectsTimer").stop()
        // The window's own drawing: no page in the page area (a page paints
        // that area itself, its bottom-right corner included).
        findChild(win, "startupPageTimer").stop()
        tryCompare(win, "_restoringWindowGeometry", false)
        tryCompare(win, "width", 1000)
        tryCompare(win, "height", 700)
        tryVerify(function () { return frameSpy.count > 0 }, 5000, "the window is shown")
        compare(win._loadWindowEffects, false)
        return win
    }

    function loadShadow() {
        win._loadWindowEffects = true
        var loader = findChild(win.contentItem, "shadowLoader")
        tryVerify(function () { return loader.status === Loader.Ready && loader.item !== null })
        verify(loader.item.visible)
        tryVerify(function () { return loader.item.ready }, 5000, "the shadow image is decoded")
    }

    function alpha(image, x, y) {
        return Math.round(image.pixel(x, y).a * 255)
    }

    function lightness(color) {
        return (color.r + color.g + color.b) / 3
    }

    function cleanup() {
        if (win) {
            win.close()
            win.destroy()
            win = null
        }
        wait(0)
    }

    // The pixels of an icon button that stand out from its background,
    // as rows and columns of the button.
    function inkOf(button) {
        var image = grabImage(win.contentItem)
        var origin = button.mapToItem(win.contentItem, 0, 0)
        var background = lightness(image.pixel(origin.x, origin.y))
        var rows = [], cols = [], count = 0
        for (var y = 0; y < button.height; ++y) {
            for (var x = 0; x < button.width; ++x) {
                if (Math.abs(lightness(image.pixel(origin.x + x, origin.y + y)) - background) > 0.25) {
                    rows.push(y)
                    cols.push(x)
                    ++count
                }
            }
        }
        return { count: count, top: Math.min.apply(null, rows), bottom: Math.max.apply(null, rows),
                 left: Math.min.apply(null, cols), right: Math.max.apply(null, cols) }
    }

    function test_window_button_icons_show_their_action() {
        var w = openWindow()
        var bar = findChild(w.contentItem, "titleBar")
        var maximize = findChild(bar, "normBtn")
        var minimize = findChild(bar, "minBtn")
        verify(maximize.x > minimize.x, "the maximise button is the second from the right")

        // Maximise: an outline square, as tall as it is wide.
        var square = inkOf(maximize)
        verify(square.count > 20, "maximise icon drawn: " + JSON.stringify(square))
        var squareHeight = square.bottom - square.top
        var squareWidth = square.right - square.left
        verify(squareHeight >= 0.5 * maximize.height, "maximise icon is tall: " + JSON.stringify(square))
        verify(Math.abs(squareHeight - squareWidth) <= 2, "maximise icon is square: " + JSON.stringify(square))

        // Minimise: one flat line across the middle.
        var line = inkOf(minimize)
        verify(line.count > 6, "minimise icon drawn: " + JSON.stringify(line))
        verify(line.bottom - line.top <= 3, "minimise icon is a flat line: " + JSON.stringify(line))
        verify(line.right - line.left >= 0.5 * minimize.width, "minimise icon is a line: " + JSON.stringify(line))
        verify(Math.abs((line.top + line.bottom) / 2 - minimize.height / 2) <= 2, "the line is in the middle")
    }

    function test_frame_keeps_its_alpha_under_the_shadow_data() {
        return [
            { tag: "0.92", opacity: 0.92, alpha: 235 },
            { tag: "0.8", opacity: 0.8, alpha: 204 },
            { tag: "1", opacity: 1, alpha: 255 },
        ]
    }
    function test_frame_keeps_its_alpha_under_the_shadow(data) {
        var w = openWindow(data.opacity)
        // The content over the frame is hidden so the frame's own pixels show.
        findChild(w.contentItem, "contentColumn").visible = false
        var m = w.frameMargin
        verify(m > 2)
        var inside = [w.width / 2, w.height / 2]
        var nearEdge = [w.width - m - 6, w.height / 2]
        // Just outside the frame's right edge, where the shadow falls.
        var outside = [w.width - m + 2, w.height / 2]

        var before = grabImage(w.contentItem)
        fuzzyCompare(alpha(before, inside[0], inside[1]), data.alpha, 1, "frame before the shadow")
        fuzzyCompare(alpha(before, nearEdge[0], nearEdge[1]), data.alpha, 1)
        compare(alpha(before, outside[0], outside[1]), 0, "nothing outside the frame yet")

        loadShadow()
        var after = grabImage(w.contentItem)
        fuzzyCompare(alpha(after, inside[0], inside[1]), data.alpha, 1, "frame with the shadow loaded")
        fuzzyCompare(alpha(after, nearEdge[0], nearEdge[1]), data.alpha, 1, "frame near its edge")
        verify(alpha(after, outside[0], outside[1]) > 20,
               "the shadow is drawn outside the frame: " + alpha(after, outside[0], outside[1]))
    }

    function test_all_four_corners_are_rounded_data() {
        return [
            { tag: "menu collapsed", collapsed: true },
            { tag: "menu expanded", collapsed: false },
            { tag: "with the first page", collapsed: true, page: true },
        ]
    }
    function test_all_four_corners_are_rounded(data) {
        var w = openWindow()
        if (data.page) {
            w._loadInitialPage = true
            var loader = findChild(w.contentItem, "pageLoader0")
            tryVerify(function () { return loader.status === Loader.Ready && loader.item !== null }, 5000,
                      "the first page is shown")
        }
        w.leftMenuCollapsed = data.collapsed
        // The menu is 8 w wide collapsed and 33 w expanded.
        tryCompare(findChild(w.contentItem, "leftMenuRect"), "width",
                   (data.collapsed ? 8 : 33) * ScreenTools.defaultFontPixelWidth)
        var image = grabImage(w.contentItem)
        var m = w.frameMargin
        var r = w.radiusValue
        verify(r >= 4)
        var right = w.width - 1 - m
        var bottom = w.height - 1 - m
        var corners = [
            { name: "top-left", x: m, y: m, dx: 1, dy: 1 },
            { name: "top-right", x: right, y: m, dx: -1, dy: 1 },
            { name: "bottom-left", x: m, y: bottom, dx: 1, dy: -1 },
            { name: "bottom-right", x: right, y: bottom, dx: -1, dy: -1 },
        ]
        for (var i = 0; i < corners.length; ++i) {
            var c = corners[i]
            // The frame's corner pixel lies outside the rounding; a point on
            // the same diagonal well inside the radius belongs to the frame.
            compare(alpha(image, c.x, c.y), 0, c.name + " corner is cut off")
            compare(alpha(image, c.x + c.dx, c.y + c.dy), 0, c.name + " corner is cut off")
            verify(alpha(image, c.x + c.dx * r, c.y + c.dy * r) > 200, c.name + " frame inside the rounding")
        }
    }

    function test_dialog_dims_only_inside_the_frame_below_the_title_bar() {
        var w = openWindow()
        loadShadow()
        var m = w.frameMargin
        var titleHeight = findChild(w.contentItem, "titleStrip").height
        var points = {
            margin: [m / 2, w.height / 2],
            bottomMargin: [w.width / 2, w.height - m / 2],
            frameCorner: [m, w.height - 1 - m],
            frame: [m + 3, w.height / 2],
            titleBar: [w.width / 2, m + titleHeight / 2],
        }
        var before = grabImage(w.contentItem)
        var upgrade = findChild(w.contentItem, "upgradeWindow")
        upgrade.showChecking()
        var after = grabImage(w.contentItem)
        function same(name) {
            var p = points[name]
            compare(after.pixel(p[0], p[1]), before.pixel(p[0], p[1]), name + " unchanged by the dialog")
        }
        same("margin")
        same("bottomMargin")
        same("frameCorner")
        same("titleBar")
        var f = points.frame
        verify(lightness(after.pixel(f[0], f[1])) < lightness(before.pixel(f[0], f[1])) - 0.03,
               "the frame below the title bar is dimmed")
    }

    function test_dialog_is_centred_and_stays_inside_the_frame() {
        var w = openWindow()
        var upgrade = findChild(w.contentItem, "upgradeWindow")
        upgrade.showChecking()
        var dialog = findChild(upgrade, "upgradeDialog")
        var frame = findChild(w.contentItem, "frame")
        var titleHeight = findChild(w.contentItem, "titleStrip").height
        function box() {
            var p = dialog.mapToItem(w.contentItem, 0, 0)
            return { x: p.x, y: p.y, right: p.x + dialog.width, bottom: p.y + dialog.height }
        }
        var b = box()
        fuzzyCompare((b.x + b.right) / 2, w.width / 2, 1, "centred across")
        fuzzyCompare((b.y + b.bottom) / 2, w.height / 2, 1, "centred down")

        // Dragged far past every edge, as a user would, with the mouse.
        mouseDrag(dialog, 30, 10, -3000, -3000)
        b = box()
        compare(b.x, frame.x, "stops at the frame's left edge")
        compare(b.y, frame.y + titleHeight, "stops below the title bar")
        mouseDrag(dialog, 30, 10, 3000, 3000)
        b = box()
        compare(b.right, frame.x + frame.width, "stops at the frame's right edge")
        compare(b.bottom, frame.y + frame.height, "stops at the frame's bottom edge")
    }
}
