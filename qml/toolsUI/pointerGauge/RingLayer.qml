import QtQuick 2.15

// A dial layer whose ink lies on a ring (the scale, the glow), drawn as the
// cells of Gauge.ringCells: each cell is a canvas painting the same painter,
// so every pixel is the one a single canvas gives, but only the cells the
// ring crosses are drawn and blended, and a change near one end repaints
// only the cells it reaches (requestPaintWhere).
Item {
    id: ring

    // From Gauge.ringCells, in the dial's coordinates.
    property var cells: []
    property var painter: null
    // function (cell) telling whether the cell holds ink now; a cell without
    // any is not drawn. Null: every cell is drawn.
    property var shown: null
    // Repaints of the layer: cells painted in the same frame count once.
    property int paintCount: 0
    // After each cell's paint (the benchmark times the painter to here).
    signal painted()

    // While the cells are being made again (a new size or range), a cell
    // not made yet has nothing to repaint: it paints when it first shows.
    function requestPaint() {
        for (var i = 0; i < cellRepeater.count; ++i) {
            var cell = cellRepeater.itemAt(i)
            if (cell)
                cell.requestPaint()
        }
    }

    function requestPaintWhere(test) {
        for (var i = 0; i < cellRepeater.count; ++i) {
            var cell = cellRepeater.itemAt(i)
            if (cell && test(ring.cells[i]))
                cell.requestPaint()
        }
    }

    property bool _counting: false
    function _cellPainted() {
        painted()
        if (_counting)
            return
        _counting = true
        Qt.callLater(function () {
            ring._counting = false
            ring.paintCount += 1
        })
    }

    Repeater {
        id: cellRepeater
        model: ring.cells
        DialLayer {
            objectName: ring.objectName + "Cell" + index
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            visible: ring.shown === null || ring.shown(modelData)
            painter: ring.painter
            cell: modelData
            onPainted: ring._cellPainted()
            // A cell without ink is not drawn; it shows the layer's present
            // state again when it is.
            onVisibleChanged: if (visible) requestPaint()
        }
    }
}
