import QtQuick 2.15
import "../common"

// The band over the preview that marks the main chart's view window, with
// the history outside it shaded.
Item {
    id: selection

    property rect plot
    property bool shown: false
    property real bandX: 0
    property real bandWidth: 0
    property real pageOpacity: 1

    // On whole pixels: as the history grows the band narrows and moves by
    // a fraction of a pixel a sample, and each move of the shades, each
    // most of the plot wide, has the software scene graph repaint the
    // whole preview under them; drawn, a fraction of a pixel shows nothing.
    readonly property real _x: Math.round(bandX)
    readonly property real _width: Math.round(bandWidth)

    Rectangle {
        objectName: "previewShadeLeft"
        visible: selection.shown
        z: 2
        x: selection.plot.x
        y: selection.plot.y
        width: Math.max(0, selection._x - selection.plot.x)
        height: selection.plot.height
        color: Qt.rgba(0, 0, 0, 0.5 * selection.pageOpacity)
    }

    Rectangle {
        objectName: "previewShadeRight"
        visible: selection.shown
        z: 2
        x: selection._x + selection._width
        y: selection.plot.y
        width: Math.max(0, selection.plot.x + selection.plot.width - x)
        height: selection.plot.height
        color: Qt.rgba(0, 0, 0, 0.5 * selection.pageOpacity)
    }

    Rectangle {
        objectName: "previewRange"
        visible: selection.shown
        z: 3
        radius: 3
        x: selection._x
        y: selection.plot.y
        width: selection._width
        height: selection.plot.height
        color: Theme.bgColor(Theme.voltage, 0.14, selection.pageOpacity)
        border.width: 1
        border.color: Theme.voltage
    }
}
