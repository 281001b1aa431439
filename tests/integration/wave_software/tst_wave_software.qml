import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15

// Run with QT_QUICK_BACKEND=software (see CMakeLists.txt): both charts of
// the wave page must still draw their curves.
Item {
    id: root
    width: 1400
    height: 900

    TestCase {
        name: "WaveSoftwareBackend"
        when: windowShown

        // Pixels of the curve colour along a horizontal band of the plot.
        function curvePixels(image, page, chart, fraction, isCurve) {
            var plot = chart.plotArea
            var origin = chart.mapToItem(page, plot.x, plot.y)
            var y = Math.round(origin.y + plot.height * fraction)
            var n = 0
            for (var dy = -3; dy <= 3; ++dy)
                for (var x = Math.round(origin.x) + 2; x < origin.x + plot.width - 2; x += 2)
                    if (isCurve(image.pixel(x, y + dy)))
                        ++n
            return n
        }

        function test_curvesDrawnBySoftware() {
            compare(GraphicsInfo.api, GraphicsInfo.Software)
            var component = Qt.createComponent("qrc:/qml/toolsUI/PoweWaveAnalysis.qml")
            compare(component.status, Component.Ready, component.errorString())
            var page = component.createObject(root, { width: root.width, height: root.height })
            page.sampling = false
            var v = []
            var a = []
            for (var i = 0; i < 600; ++i) {
                v.push(3)       // half of the 0..6 V axis
                a.push(1.75)    // a quarter of the 0..7 A axis
            }
            page.history.appendSamples(v, a)
            var chart = findChild(page, "chartView")
            var preview = findChild(page, "previewChart")
            tryVerify(function () { return chart.softwarePath && preview.softwarePath }, 5000, "the painter path is taken")
            var red = function (c) { return c.r > 0.8 && c.g < 0.45 && c.b < 0.45 }
            var cyan = function (c) { return c.r < 0.3 && c.g > 0.7 && c.b > 0.7 }
            // The preview's thin line, also where the shade outside the
            // view band darkens it.
            var dimRed = function (c) { return c.r > 0.4 && c.r > 2 * c.g && c.r > 2 * c.b }
            // The charts draw a frame after their samples change; wait for
            // the drawing rather than for a fixed time.
            tryVerify(function () {
                var image = grabImage(page)
                return curvePixels(image, page, chart, 0.75, red) > 0
                    && curvePixels(image, page, chart, 0.5, cyan) > 0
                    // The preview's y axes follow the main ones: same heights.
                    && curvePixels(image, page, preview, 0.75, dimRed) > 0
            }, 10000, "both curves drawn in both charts")

            page.destroy()
        }
    }
}
