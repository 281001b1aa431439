import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import GenControl.ScreenToolsController 1.0

TestCase {
    name: "ScreenTools"

    function test_unit_sizes_are_even_whole_numbers() {
        verify(ScreenTools.defaultFontPixelWidth > 0)
        verify(ScreenTools.defaultFontPixelHeight > 0)
        compare(ScreenTools.defaultFontPixelWidth % 2, 0)
        compare(ScreenTools.defaultFontPixelHeight % 2, 0)
        // Measured, not the initial placeholders 8 x 10 of an unmeasured unit
        // (a 10 pt "X" is never exactly that wide and that high at once).
        verify(ScreenTools.defaultFontPixelHeight > ScreenTools.defaultFontPixelWidth)
    }

    function test_base_size_follows_the_desktop() {
        compare(ScreenTools.defaultFontPointSize, 10 * ScreenTools.desktopUiFitScale)
        compare(ScreenTools.desktopUiFitScale,
                ScreenTools.fitScaleFor(ScreenTools.availableScreenWidth, ScreenTools.availableScreenHeight))
        verify(ScreenTools.availableScreenWidth > 0)
        verify(ScreenTools.availableScreenHeight > 0)
        compare(ScreenTools.defaultFontDescent, ScreenToolsController.defaultFontDescent(ScreenTools.defaultFontPointSize))
    }

    function test_fit_scale_data() {
        return [
            { tag: "1920x1040", w: 1920, h: 1040, scale: 1, compact: false },
            { tag: "1440x810", w: 1440, h: 810, scale: 1, compact: false },
            { tag: "1366x768", w: 1366, h: 768, scale: 768 / 810, compact: false },
            { tag: "1280x720", w: 1280, h: 720, scale: 1280 / 1440, compact: true },
            { tag: "1920x700 height bound", w: 1920, h: 700, scale: 700 / 810, compact: true },
            { tag: "1365x900 width only", w: 1365, h: 900, scale: 1365 / 1440, compact: true },
            { tag: "1024x600 floor", w: 1024, h: 600, scale: 0.82, compact: true },
        ]
    }

    function test_fit_scale(data) {
        fuzzyCompare(ScreenTools.fitScaleFor(data.w, data.h), data.scale, 1e-9)
        compare(ScreenTools.compactDesktopFor(data.w, data.h), data.compact)
    }

    function test_fit_scale_1280x720_gives_8_89_points() {
        fuzzyCompare(10 * ScreenTools.fitScaleFor(1280, 720), 8.89, 0.005)
    }

    function test_platform_flags_follow_the_controller() {
        compare(ScreenTools.isLinux, ScreenToolsController.isLinux)
        compare(ScreenTools.isWindows, ScreenToolsController.isWindows)
        compare(ScreenTools.isMac, ScreenToolsController.isMacOS)
        compare(ScreenTools.isMobile, false)
        compare(ScreenTools.isSerialAvailable, true)
        compare(ScreenTools.normalFontFamily, ScreenToolsController.normalFontFamily)
        compare(ScreenTools.demiboldFontFamily, ScreenToolsController.boldFontFamily)
        compare(ScreenTools.fixedFontFamily, ScreenToolsController.fixedFontFamily)
        if (Qt.platform.os === "linux") {
            verify(ScreenToolsController.isLinux)
            verify(!ScreenToolsController.isWindows)
        }
    }

    function test_tool_answers_like_the_controller() {
        var tool = GenToolbox.screenTool
        compare(tool.normalFontFamily(), ScreenToolsController.normalFontFamily)
        compare(tool.boldFontFamily(), ScreenToolsController.boldFontFamily)
        compare(tool.defaultFontDescent(12), ScreenToolsController.defaultFontDescent(12))
        compare(tool.mouseX(), ScreenTools.mouseX())
        compare(tool.mouseY(), ScreenTools.mouseY())
    }

    Window {
        id: probeWindow
        width: 200
        height: 150
    }

    Item {
        id: plainItem
        width: 20
        height: 10
    }

    function test_window_functions_pass_through() {
        ScreenTools.setWindowGeometryForWindow(plainItem, 1, 2, 3, 4)
        compare(plainItem.width, 20)
        ScreenTools.setWindowGeometryForWindow(probeWindow, 40, 50, 260, 180)
        tryCompare(probeWindow, "width", 260)
        tryCompare(probeWindow, "height", 180)
        compare(ScreenTools.startSystemResizeForWindow(plainItem, true, false, false, false), false)
        compare(ScreenTools.startSystemResizeForWindow(probeWindow, false, false, false, false), false)
        probeWindow.visibility = Window.Maximized
        compare(ScreenTools.startSystemResizeForWindow(probeWindow, true, true, false, false), false)
        probeWindow.visibility = Window.Hidden
    }
}
