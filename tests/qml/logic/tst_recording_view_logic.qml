import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/toolsUI/recordings/recordingView.js" as ViewMath

// The recording view's window under zoom and drag, and its time labels.
TestCase {
    name: "RecordingViewLogic"

    // A recording of 1000 s from 0 s throughout.
    function test_zoomAt_data() {
        return [
            { tag: "in about the middle", start: 0, span: 1000, anchor: 500, steps: 1, newStart: 100, newSpan: 800 },
            { tag: "out again", start: 100, span: 800, anchor: 500, steps: -1, newStart: 0, newSpan: 1000 },
            { tag: "in at the left edge", start: 0, span: 1000, anchor: 0, steps: 1, newStart: 0, newSpan: 800 },
            { tag: "anchor stays at its place", start: 200, span: 400, anchor: 300, steps: 2, newStart: 236, newSpan: 256 },
            { tag: "out past the whole", start: 400, span: 500, anchor: 900, steps: -5, newStart: 0, newSpan: 1000 },
            { tag: "in to the shortest", start: 0, span: 10, anchor: 5, steps: 10, newStart: 2.5, newSpan: 5 },
            { tag: "out near the end stays inside", start: 900, span: 100, anchor: 990, steps: -1, newStart: 875, newSpan: 125 },
        ]
    }
    function test_zoomAt(data) {
        var z = ViewMath.zoomAt(data.start, data.span, data.anchor, data.steps, 0, 1000)
        fuzzyCompare(z.span, data.newSpan, 1e-9)
        fuzzyCompare(z.start, data.newStart, 1e-9)
    }

    function test_dragged_data() {
        return [
            { tag: "right a quarter goes back", start: 500, dx: 250, newStart: 475 },
            { tag: "left a quarter goes on", start: 500, dx: -250, newStart: 525 },
            { tag: "stops at the start", start: 10, dx: 500, newStart: 0 },
            { tag: "stops at the end", start: 890, dx: -500, newStart: 900 },
        ]
    }
    function test_dragged(data) {
        // A window of 100 s on a plot 1000 px wide.
        compare(ViewMath.dragged(data.start, 100, data.dx, 1000, 0, 1000), data.newStart)
    }

    function test_centredOn() {
        compare(ViewMath.centredOn(500, 100, 0, 1000), 450)
        compare(ViewMath.centredOn(20, 100, 0, 1000), 0)
        compare(ViewMath.centredOn(990, 100, 0, 1000), 900)
    }

    function test_ticks_data() {
        return [
            { tag: "a day in hours", start: 0, span: 86400, origin: 0, max: 12, at: [0, 10800, 21600, 32400, 43200, 54000, 64800, 75600, 86400] },
            { tag: "a minute from 65 s", start: 65, span: 60, origin: 0, max: 6, at: [75, 90, 105, 120] },
            { tag: "counted from the first row", start: 2, span: 10, origin: 1.5, max: 6, at: [3.5, 5.5, 7.5, 9.5, 11.5] },
            { tag: "no span", start: 0, span: 0, origin: 0, max: 5, at: [] },
        ]
    }
    function test_ticks(data) {
        var t = ViewMath.ticks(data.start, data.span, data.origin, data.max)
        compare(t.map(function (x) { return x.at }), data.at)
        for (var i = 0; i < t.length; ++i)
            fuzzyCompare(t[i].ratio, (t[i].at - data.start) / data.span, 1e-9)
    }

    // Labels of a recording whose first row is not at 0 s count from it.
    function test_tickLabels_data() {
        return [
            { tag: "first row at 0.1 s, every second", start: 0.1, span: 10, origin: 0.1, max: 11,
              labels: ["00:00:00", "00:00:01", "00:00:02", "00:00:03", "00:00:04", "00:00:05", "00:00:06",
                       "00:00:07", "00:00:08", "00:00:09", "00:00:10"] },
            { tag: "an hour in, from 0.1 s", start: 3600.1, span: 120, origin: 0.1, max: 5,
              labels: ["01:00:00", "01:00:30", "01:01:00", "01:01:30", "01:02:00"] },
        ]
    }
    function test_tickLabels(data) {
        var t = ViewMath.ticks(data.start, data.span, data.origin, data.max)
        compare(t.map(function (x) { return ViewMath.tickLabel(x.at, data.origin) }), data.labels)
    }

    function test_axisTop() {
        fuzzyCompare(ViewMath.axisTop(10, 6), 11, 1e-9)
        compare(ViewMath.axisTop(0, 6), 6)
    }
}
