import QtQuick 2.15
import "multimeterLogic.js" as Logic

// What the read-out shows while there is no reading: two dashes at the size
// of the read-out's digits, filling the read-out's box.
Item {
    id: mark
    // The read-out's font and the smallest size its fitting may take.
    property font digitFont
    property real minimumPixelSize: 1
    property color color: "white"

    // Read by tests: where the dashes are drawn.
    readonly property real dashWidth: _dashes.width
    readonly property real dashThickness: _dashes.thickness

    FontMetrics {
        id: metrics
        font: mark.digitFont
    }
    readonly property var _dashes: Logic.noReadingDashes(height, digitFont.pixelSize, minimumPixelSize, metrics.height,
                                                         metrics.ascent, metrics.advanceWidth("0"),
                                                         metrics.tightBoundingRect("0").height)

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.round(mark._dashes.centreY - mark._dashes.thickness / 2)
        spacing: mark._dashes.gap
        Repeater {
            model: 2
            Rectangle {
                objectName: "noReadingDash" + index
                width: mark._dashes.width
                height: mark._dashes.thickness
                radius: Math.min(2, height / 4)
                color: mark.color
                antialiasing: true
            }
        }
    }
}
