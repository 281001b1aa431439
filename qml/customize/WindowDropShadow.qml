import QtQuick 2.15
import GenControl.WindowShadow 1.0

// The window frame's shadow, and only the shadow: a blurred outline of the
// frame, offset one pixel right and down, with the frame itself cut away, so
// a see-through frame does not darken over its own shadow.
//
// It is a nine-patch made once per radius (WindowShadow), not a live blur:
// a live page makes the window render every frame, and a blur and a mask
// over the whole window cost more than the rest of such a frame and draw
// nothing under the software scene graph.
//
// Sized by its host (the main window's loader covers the frame), because the
// target is usually not its parent or sibling.
Item {
    id: root

    property Item targetItem: null
    property real radiusValue: 10
    property bool shadowVisible: true

    // The blur radius follows radiusValue over 100 ms; the patch is taken
    // for whole pixels, so that animation makes a handful of images at most.
    property real _blur: radiusValue
    Behavior on _blur {
        NumberAnimation { duration: 100 }
    }
    readonly property real _targetRadius: targetItem && targetItem.radius !== undefined ? targetItem.radius : 0
    readonly property real _targetAlpha: targetItem && targetItem.color !== undefined ? targetItem.color.a : 1
    // The nine-patch the shadow is drawn from: its image, border and pad.
    readonly property var patch: WindowShadow.ninePatch(Math.round(_blur), Math.round(_targetRadius))

    // The image decodes off the GUI thread; true once it can be drawn.
    readonly property bool ready: shadowImage.status === Image.Ready

    visible: shadowVisible && targetItem !== null

    // The patch's eight outer cells, each an image of its own: a BorderImage
    // would also draw the centre cell, which is empty (the frame is cut out)
    // and yet as large as the window, so every frame would blend one more
    // window-sized layer for nothing. Corners keep their size; edges stretch
    // a one-pixel slice along the frame.
    readonly property int _b: patch.border
    readonly property real _outerW: width + 2 * patch.pad
    readonly property real _outerH: height + 2 * patch.pad

    component Cell: Image {
        // column and row in the patch: 0 the first border, 1 the middle
        // pixel, 2 the last border
        property int column: 0
        property int row: 0
        x: -root.patch.pad + (column === 0 ? 0 : column === 1 ? root._b : root._outerW - root._b)
        y: -root.patch.pad + (row === 0 ? 0 : row === 1 ? root._b : root._outerH - root._b)
        width: column === 1 ? Math.max(0, root._outerW - 2 * root._b) : root._b
        height: row === 1 ? Math.max(0, root._outerH - 2 * root._b) : root._b
        source: root.patch.source
        sourceClipRect: Qt.rect(column === 0 ? 0 : column === 1 ? root._b : root._b + 1,
                                row === 0 ? 0 : row === 1 ? root._b : root._b + 1,
                                column === 1 ? 1 : root._b, row === 1 ? 1 : root._b)
        fillMode: Image.Stretch
        // As dark as the frame's own shadow would be.
        opacity: root._targetAlpha
        smooth: false
        cache: true
    }

    Item {
        id: shadowImage
        objectName: "shadowOnly"
        anchors.fill: parent
        readonly property int status: {
            for (var i = 0; i < cells.count; ++i) {
                var cell = cells.itemAt(i)
                if (!cell || cell.status !== Image.Ready)
                    return Image.Loading
            }
            return Image.Ready
        }

        Repeater {
            id: cells
            // every cell but the centre one
            model: [[0, 0], [1, 0], [2, 0], [0, 1], [2, 1], [0, 2], [1, 2], [2, 2]]
            Cell {
                objectName: "shadowCell" + index
                column: modelData[0]
                row: modelData[1]
            }
        }
    }
}
