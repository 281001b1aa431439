import QtQuick 2.15

// One layer of the dial: a canvas that repaints through `painter` and counts
// its paints, so tests and benchmarks can see which layers a change touched.
// A layer may cover only part of the dial: the painter always draws in the
// dial's coordinates and the layer shifts them by its own position.
Canvas {
    id: layer

    // function (ctx, cell) drawing the layer on a freshly reset context
    property var painter: null
    // The ring cell this layer shows (see RingLayer), handed to the painter.
    property var cell: null
    property int paintCount: 0

    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onXChanged: requestPaint()
    onYChanged: requestPaint()
    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        if (painter && width > 0 && height > 0) {
            ctx.translate(-x, -y)
            painter(ctx, cell)
        }
        paintCount += 1
    }
}
