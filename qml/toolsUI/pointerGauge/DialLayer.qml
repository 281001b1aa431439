import QtQuick 2.15

// One layer of the dial: a canvas that repaints through `painter` and counts
// its paints, so tests and benchmarks can see which layers a change touched.
Canvas {
    id: layer

    // function (ctx) drawing the layer on a freshly reset context
    property var painter: null
    property int paintCount: 0

    anchors.fill: parent
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        if (painter && width > 0 && height > 0)
            painter(ctx)
        paintCount += 1
    }
}
