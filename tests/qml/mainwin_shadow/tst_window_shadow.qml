import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import GenToolbox 1.0
import GenControl.WindowShadow 1.0

// The window's drop shadow as the window draws it, under the scene graph
// backend this run uses (the folder also runs with QT_QUICK_BACKEND=software).
TestCase {
    id: testCase
    name: "WindowShadow"
    when: windowShown

    property var win: null
    SignalSpy { id: frameSpy; signalName: "frameSwapped" }
    readonly property var settings: GenToolbox.genSettings

    function openWindow() {
        settings.setValue("valid", true, "windowGeometry")
        settings.setValue("x", 60, "windowGeometry")
        settings.setValue("y", 40, "windowGeometry")
        settings.setValue("width", 1000, "windowGeometry")
        settings.setValue("height", 700, "windowGeometry")
        settings.setValue("windowBackgroundOpacity", 1, "sysSettings")
        var component = Qt.createComponent("qrc:/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null)
        verify(win !== null)
        frameSpy.clear()
        frameSpy.target = win
        tryCompare(win, "_restoringWindowGeometry", false)
        tryCompare(win, "width", 1000)
        // The window's own start: the first page and then the effects.
        var loader = findChild(win.contentItem, "shadowLoader")
        tryVerify(function () { return loader.item !== null && loader.item.ready }, 10000, "the shadow is loaded")
        tryVerify(function () { return frameSpy.count > 0 }, 5000, "the window is shown")
        return loader.item
    }

    function cleanup() {
        if (win) {
            win.close()
            win.destroy()
            win = null
        }
        wait(0)
    }

    function alpha(image, x, y) {
        return Math.round(image.pixel(x, y).a * 255)
    }

    function test_shadow_falls_right_and_down_outside_the_frame() {
        openWindow()
        findChild(win.contentItem, "contentColumn").visible = false
        var image = grabImage(win.contentItem)
        var m = win.frameMargin
        verify(m >= 6)
        var midY = win.height / 2, midX = win.width / 2
        // Just outside each edge: darker than the desktop (which shows
        // through where the window's alpha is 0), more so right and below.
        var right = alpha(image, win.width - m + 1, midY)
        var bottom = alpha(image, midX, win.height - m + 1)
        var left = alpha(image, m - 2, midY)
        var top = alpha(image, midX, m - 2)
        verify(right > 120, "right " + right)
        verify(bottom > 120, "bottom " + bottom)
        verify(left > 20 && left < right, "left " + left + " right " + right)
        verify(top > 20 && top < bottom, "top " + top + " bottom " + bottom)
        // Fading outwards, and the frame's own pixels untouched.
        verify(alpha(image, win.width - 2, midY) < right / 3, "faded at the window's edge")
        compare(alpha(image, midX, midY), 255)
        // Beyond the rounded corner as well.
        verify(alpha(image, win.width - m + 1, win.height - m + 1) > 60, "below the bottom-right corner")
    }

    // A frame, a packet or a resize draws the same patch again; it is made
    // only when the radius changes.
    function test_patch_is_made_once() {
        var shadow = openWindow()
        var made = WindowShadow.generatedCount
        verify(made >= 1)
        var frames = frameSpy.count
        win.width = 1100
        tryVerify(function () { return frameSpy.count > frames + 2 }, 5000)
        compare(WindowShadow.generatedCount, made, "a resize makes no new image")
        var image = grabImage(win.contentItem)
        verify(alpha(image, win.width - win.frameMargin + 1, win.height / 2) > 120, "drawn at the new size")
    }

    Component {
        id: wholePatch
        // What the shadow's cells must add up to: the patch as one
        // nine-patch, centre included.
        BorderImage {
            property var patch
            anchors.fill: parent
            anchors.margins: -patch.pad
            source: patch.source
            border.left: patch.border
            border.right: patch.border
            border.top: patch.border
            border.bottom: patch.border
            horizontalTileMode: BorderImage.Stretch
            verticalTileMode: BorderImage.Stretch
            smooth: false
        }
    }

    // The patch's outer cells, drawn as images of their own, give the
    // nine-patch's pixels, and none of them is as large as the frame: the
    // empty centre cell, which would blend a window-sized layer on every
    // frame, is not drawn.
    function test_cells_draw_the_nine_patch_without_its_centre() {
        var shadow = openWindow()
        findChild(win.contentItem, "contentColumn").visible = false
        var cells = findChild(shadow, "shadowOnly")
        var border = shadow.patch.border
        var drawn = 0
        for (var i = 0; i < 8; ++i) {
            var cell = findChild(shadow, "shadowCell" + i)
            verify(cell !== null, "cell " + i)
            verify(Math.min(cell.width, cell.height) <= border, "cell " + i + " " + cell.width + "x" + cell.height)
            drawn += cell.width * cell.height
        }
        var frameArea = shadow.width * shadow.height
        verify(drawn < frameArea / 4, "the cells cover " + drawn + " px of a " + frameArea + " px frame")
        var cellsImage = grabImage(win.contentItem)

        cells.visible = false
        var reference = wholePatch.createObject(shadow, { patch: shadow.patch })
        tryCompare(reference, "status", Image.Ready)
        // A grab renders the scene as it is now.
        var referenceImage = grabImage(win.contentItem)
        reference.destroy()
        cells.visible = true

        var worst = 0
        for (var y = 0; y < win.height; y += 1) {
            for (var x = 0; x < win.width; ++x) {
                // Only the margin and the frame's rim carry shadow; inside
                // both images show the frame alone.
                if (x > border && x < win.width - border && y > border && y < win.height - border)
                    continue
                var d = Math.abs(alpha(cellsImage, x, y) - alpha(referenceImage, x, y))
                worst = Math.max(worst, d)
            }
        }
        verify(worst <= 1, "largest alpha difference " + worst)
    }
}
