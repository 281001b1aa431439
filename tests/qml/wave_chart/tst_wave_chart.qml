import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "../../qml_support"
import Ampliq.Wave 1.0

// The wave chart item on its own: curves where the axes put them, the same
// under OpenGL and under the software scene graph (this folder runs under
// both, see tests/CMakeLists.txt), min/max decimation, and what is rebuilt
// when.
Item {
    id: root
    width: 760
    height: 480

    WaveHistory { id: history }

    WaveChart {
        id: chart
        // Away from the window's corner, so a clip in the wrong
        // coordinates shows.
        x: 60
        y: 40
        width: 600
        height: 400
        source: history
        xMin: 0
        xMax: 59
        leftMin: 0
        leftMax: 6
        rightMin: 0
        rightMax: 7
        backgroundColor: "black"
        plotColor: "black"
        gridVisible: false
        labelsVisible: false
        marginLeft: 20
        marginRight: 20
        marginTop: 20
        marginBottom: 20
        WaveCurve {
            id: voltageCurve
            channel: WaveHistory.Voltage
            color: "#ff0000"
            width: 3
        }
        WaveCurve {
            id: currentCurve
            channel: WaveHistory.Current
            axis: WaveCurve.Right
            color: "#00ff00"
            width: 3
        }
    }

    ShownTestCase {
        name: "WaveChart"

        function init() {
            history.clear()
            history.resetViewToLatest()
            chart.width = 600
            chart.height = 400
            chart.xMin = 0
            chart.xMax = 59
            chart.leftMax = 6
            chart.labelsVisible = false
            chart.gridVisible = false
            currentCurve.visible = true
        }

        function ramp(n, top) {
            var v = [], a = []
            for (var i = 0; i < n; ++i) {
                v.push(top * i / (n - 1))
                a.push(1.75)
            }
            history.appendSamples(v, a)
        }

        function isRed(c) { return c.r > 0.6 && c.g < 0.3 && c.b < 0.3 }
        function isGreen(c) { return c.g > 0.6 && c.r < 0.3 && c.b < 0.3 }

        // The window as drawn; pixel() below reads it in chart coordinates.
        function grabChart() {
            return grabImage(root)
        }
        function pixel(image, x, y) {
            return image.pixel(x + chart.x, y + chart.y)
        }

        // The middle of the run of matching pixels in column x, or -1.
        function centreInColumn(image, x, match) {
            var first = -1, last = -1
            for (var y = 0; y < chart.height; ++y) {
                if (match(pixel(image, x, y))) {
                    if (first < 0)
                        first = y
                    last = y
                }
            }
            return first < 0 ? -1 : (first + last) / 2
        }

        function settled() {
            waitForRendering(chart)
            wait(0)
        }

        function test_softwarePathMatchesTheBackend() {
            ramp(60, 6)
            settled()
            tryCompare(chart, "softwarePath", GraphicsInfo.api === GraphicsInfo.Software)
        }

        function test_rampWhereTheAxesPutIt_data() {
            return [ { tag: "left", f: 0.1 }, { tag: "middle", f: 0.5 }, { tag: "right", f: 0.85 } ]
        }
        function test_rampWhereTheAxesPutIt(data) {
            ramp(60, 6)
            settled()
            var plot = chart.plotArea
            var x = Math.round(plot.x + plot.width * data.f)
            var dataX = chart.xValueAt(x + 0.5)
            // The ramp reaches 6 V at sample 59: v = dataX / 59 * 6.
            var expected = chart.mapToPosition(dataX, dataX / 59 * 6, WaveCurve.Left).y
            var image
            tryVerify(function () {
                image = grabChart()
                return centreInColumn(image, x, isRed) >= 0
            }, 5000, "the ramp is drawn in column " + x)
            var found = centreInColumn(image, x, isRed)
            verify(Math.abs(found - expected) <= 1, "ramp at y " + found + ", axes say " + expected)
            // The current, 1.75 of the right axis' 7 A: three quarters down.
            var greenY = centreInColumn(image, x, isGreen)
            var expectedGreen = plot.y + plot.height * 0.75
            verify(Math.abs(greenY - expectedGreen) <= 1, "current at y " + greenY + ", axes say " + expectedGreen)
            // Nothing outside the plot.
            compare(centreInColumn(image, Math.round(plot.x - 4), isRed), -1)
        }

        // Antialiased edges: down a column of a diagonal line the colour
        // rises from the background through intermediate shades to the full
        // colour at the middle and falls again. Under OpenGL that is the
        // curve's feathered geometry (the window is not multisampled); the
        // software path paints with QPainter's antialiasing, whose thick
        // line is made of one-pixel lines and has no such clean ramp, so
        // the edges are checked under OpenGL only. Under both the middle
        // has the full colour and the shade-weighted middle lies where the
        // axes put the line, within half a pixel.
        function test_diagonalCurveIsAntialiased() {
            // The current's line would cross the ramp a quarter of the way.
            currentCurve.visible = false
            ramp(60, 6)
            settled()
            var plot = chart.plotArea
            var image
            tryVerify(function () {
                image = grabChart()
                return centreInColumn(image, Math.round(plot.x + plot.width / 2), isRed) >= 0
            }, 5000, "the ramp is drawn")
            var columns = 0, softTop = 0, softBottom = 0
            for (var f = 0.2; f < 0.85; f += 0.05) {
                var x = Math.round(plot.x + plot.width * f)
                var first = -1, last = -1, peak = 0, weight = 0, moment = 0
                for (var y = 0; y < chart.height; ++y) {
                    var c = pixel(image, x, y)
                    if (c.r < 0.02)
                        continue
                    if (first < 0)
                        first = y
                    last = y
                    peak = Math.max(peak, c.r)
                    weight += c.r
                    moment += c.r * (y + 0.5)
                }
                verify(first >= 0, "curve in column " + x)
                ++columns
                verify(peak > 0.95, "full colour at the middle of column " + x + ": " + peak)
                var r0 = pixel(image, x, first).r, r1 = pixel(image, x, last).r
                if (r0 > 0.1 && r0 < 0.9)
                    ++softTop
                if (r1 > 0.1 && r1 < 0.9)
                    ++softBottom
                var dataX = chart.xValueAt(x + 0.5)
                var expected = chart.mapToPosition(dataX, dataX / 59 * 6, WaveCurve.Left).y
                verify(Math.abs(moment / weight - expected) <= 0.5,
                       "column " + x + ": middle at " + moment / weight + ", axes say " + expected)
            }
            if (GraphicsInfo.api === GraphicsInfo.Software)
                return
            // A pixel centre can fall at a feather's very end; most do not.
            verify(softTop >= columns / 2, softTop + " of " + columns + " columns with a soft upper edge")
            verify(softBottom >= columns / 2, softBottom + " of " + columns + " columns with a soft lower edge")
        }

        // A view that follows new samples extends its lines by the new
        // samples only (under OpenGL; the software path paints every frame
        // anyway), and shows what a line drawn anew shows.
        function test_followingViewExtendsTheLine() {
            ramp(60, 6)
            settled()
            var software = GraphicsInfo.api === GraphicsInfo.Software
            tryCompare(voltageCurve, "strokedPoints", 60)
            // Three samples before the next frame, the view moved by three.
            history.append(2, 1.75)
            history.append(4, 1.75)
            history.append(3, 1.75)
            chart.xMin = 3
            chart.xMax = 62
            settled()
            tryCompare(voltageCurve, "pointCount", 60)
            compare(voltageCurve.strokedPoints, software ? 60 : 3)
            var extended = grabChart()
            // Drawn anew: hidden, then shown again.
            voltageCurve.visible = false
            settled()
            voltageCurve.visible = true
            settled()
            tryCompare(voltageCurve, "strokedPoints", 60)
            var fresh = grabChart()
            var plot = chart.plotArea
            var worst = 0
            // Off the left edge: the fresh line starts at the edge, the
            // extended one goes on under the clip.
            for (var x = Math.ceil(plot.x) + 2; x < plot.x + plot.width; x += 2) {
                for (var y = Math.ceil(plot.y); y < plot.y + plot.height; ++y) {
                    var a = pixel(extended, x, y), b = pixel(fresh, x, y)
                    worst = Math.max(worst, Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b))
                }
            }
            verify(worst <= 0.03, "extended and fresh lines differ by " + worst)
            // A change inside the drawn samples, or a zoom, draws anew.
            history.clear()
            ramp(63, 3)
            settled()
            tryCompare(voltageCurve, "strokedPoints", 60)
            chart.xMin = 13
            settled()
            tryCompare(voltageCurve, "strokedPoints", 50)
        }

        // The grid on the pixels a one-pixel pen would cover, the plot's
        // fill between its lines, and the value labels beside the plot in
        // their colours.
        function test_gridAndLabelsWhereTheyBelong() {
            chart.gridVisible = true
            chart.labelsVisible = true
            chart.xGridColor = "#0000ff"
            chart.yGridColor = "#ffff00"
            chart.leftLabelColor = "#ff00ff"
            chart.rightLabelColor = "#00ffff"
            settled()
            var plot = chart.plotArea
            var image
            tryVerify(function () {
                image = grabChart()
                return pixel(image, Math.floor(plot.x + plot.width / 2), Math.floor(plot.y + plot.height * 0.55)).b > 0.9
            }, 5000, "the middle time line is drawn")
            var midY = Math.floor(plot.y + plot.height * 0.55)
            for (var k = 0; k < 20; k += 3) {
                var x = Math.floor(plot.x + plot.width * k / 20)
                var line = pixel(image, x, midY)
                verify(line.b > 0.9 && line.r < 0.1, "time line " + k + " at x " + x)
                var between = pixel(image, Math.floor(plot.x + plot.width * (k + 0.5) / 20), midY)
                verify(between.r < 0.1 && between.g < 0.1 && between.b < 0.1, "plot fill between lines " + k)
            }
            var y = Math.floor(plot.y + plot.height * 0.3)
            var value = pixel(image, Math.floor(plot.x + plot.width * 0.525), y)
            verify(value.r > 0.9 && value.g > 0.9 && value.b < 0.1, "value line at y " + y)
            var left = 0, right = 0
            for (var lx = 0; lx < plot.x; ++lx)
                for (var ly = 0; ly < chart.height; ly += 2) {
                    var c = pixel(image, lx, ly)
                    left += c.r > 0.5 && c.b > 0.5 && c.g < 0.3 ? 1 : 0
                }
            for (var rx = Math.ceil(plot.x + plot.width); rx < chart.width; ++rx)
                for (ly = 0; ly < chart.height; ly += 2) {
                    c = pixel(image, rx, ly)
                    right += c.g > 0.5 && c.b > 0.5 && c.r < 0.3 ? 1 : 0
                }
            verify(left > 20, "left labels drawn (" + left + " pixels)")
            verify(right > 20, "right labels drawn (" + right + " pixels)")
            chart.xGridColor = "#25313A"
            chart.yGridColor = "#26313B"
            chart.leftLabelColor = "white"
            chart.rightLabelColor = "white"
        }

        function test_offScaleSamplesStayInsideThePlot() {
            history.appendSamples([3, 9, 9, 12, 3], [0, 0, 0, 0, 0])
            chart.xMax = 4
            settled()
            var plot = chart.plotArea
            var image = grabChart()
            for (var x = Math.round(plot.x); x < plot.x + plot.width; x += 7) {
                for (var y = 0; y < Math.floor(plot.y) - 1; ++y)
                    verify(!isRed(pixel(image, x, y)), "curve above the plot at " + x + "," + y)
            }
        }

        function test_decimationKeepsSpikesAndBoundsPoints() {
            var v = [], a = []
            for (var i = 0; i < 3000; ++i) {
                v.push(i === 1234 ? 5.8 : 1)
                a.push(0)
            }
            history.maxSamples = 0
            history.appendSamples(v, a)
            chart.xMax = 2999
            settled()
            var plot = chart.plotArea
            verify(voltageCurve.pointCount <= 2 * Math.ceil(plot.width) + 2, "points " + voltageCurve.pointCount)
            verify(voltageCurve.pointCount > plot.width / 2)
            // The one-sample spike reaches the top of the plot.
            var spikeX = Math.floor(chart.mapToPosition(1234, 0, WaveCurve.Left).x)
            var image = grabChart()
            var top = Math.round(chart.mapToPosition(1234, 5.8, WaveCurve.Left).y)
            var seen = false
            for (var dx = -1; dx <= 1; ++dx)
                for (var dy = -1; dy <= 1; ++dy)
                    seen = seen || isRed(pixel(image, spikeX + dx, top + dy))
            verify(seen, "spike drawn near " + spikeX + "," + top)
            history.maxSamples = 3000
        }

        function test_gridAndLabelsOnlyWhenTheyChange() {
            chart.labelsVisible = true
            chart.gridVisible = true
            ramp(30, 6)
            settled()
            var backgrounds = chart.backgroundBuilds
            var curves = chart.curveBuilds
            for (var i = 0; i < 10; ++i) {
                history.append(5, 1)
                settled()
            }
            tryVerify(function () { return chart.curveBuilds >= curves + 10 }, 3000, "a curve build per sample")
            compare(chart.backgroundBuilds, backgrounds, "no grid or label repaint per sample")
            // A view that follows the samples moves the time range only.
            for (i = 0; i < 5; ++i) {
                chart.xMin += 1
                chart.xMax += 1
                settled()
            }
            compare(chart.backgroundBuilds, backgrounds, "no grid or label repaint when the view scrolls")

            chart.width = 500
            settled()
            tryCompare(chart, "backgroundBuilds", backgrounds + 1)
            chart.leftMax = 10
            settled()
            tryCompare(chart, "backgroundBuilds", backgrounds + 2)
            // A language switch repaints the labels once.
            var language = GenApp.currentLanguage
            verify(GenApp.setLanguage(language === 0 ? 1 : 0))
            settled()
            tryCompare(chart, "backgroundBuilds", backgrounds + 3)
            verify(GenApp.setLanguage(language))
            settled()
        }

        function test_pausedViewSkipsSamplesPastIt() {
            // The chart shows samples 0..59 of a paused history; new samples
            // land beyond it and change nothing on screen.
            ramp(200, 6)
            settled()
            var curves = chart.curveBuilds
            for (var i = 0; i < 5; ++i)
                history.append(1, 1)
            settled()
            compare(chart.curveBuilds, curves)
            // A change inside the view is drawn.
            chart.xMin = 150
            chart.xMax = 209
            settled()
            tryVerify(function () { return chart.curveBuilds > curves })
        }

        function test_frozenChartBuildsNothing() {
            ramp(60, 6)
            settled()
            var curves = chart.curveBuilds
            chart.frozen = true
            history.append(3, 1)
            chart.width = 550
            settled()
            compare(chart.curveBuilds, curves)
            chart.frozen = false
            settled()
            tryVerify(function () { return chart.curveBuilds > curves })
        }
    }
}
