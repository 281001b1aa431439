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

    Rectangle {
        objectName: "previewShadeLeft"
        visible: selection.shown
        z: 2
        x: selection.plot.x
        y: selection.plot.y
        width: Math.max(0, selection.bandX - selection.plot.x)
        height: selection.plot.height
        color: Qt.rgba(0, 0, 0, 0.5 * selection.pageOpacity)
    }

    Rectangle {
        objectName: "previewShadeRight"
        visible: selection.shown
        z: 2
        x: selection.bandX + selection.bandWidth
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
        x: selection.bandX
        y: selection.plot.y
        width: selection.bandWidth
        height: selection.plot.height
        color: Theme.bgColor(Theme.voltage, 0.14, selection.pageOpacity)
        border.width: 1
        border.color: Theme.voltage
    }
}
