import QtQuick 2.15
import GenControl.ScreenTools 1.0
import Ampliq.Recording 1.0
import "../common"
import "../wave"

// The whole recording in a strip under the chart, with the main chart's
// window marked; a press or a drag centres the window on the pointer.
Item {
    id: strip

    property RecordingData recording
    property real fullStart: 0
    property real fullSpan: 1
    property real viewStart: 0
    property real viewSpan: 1
    property real pageOpacity: 1

    signal centreRequested(real atS)

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property alias chart: chart

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Theme.bgColor(Theme.panelFill, 1, strip.pageOpacity)
        border.width: 1
        border.color: Theme.bgColor(Theme.panelBorder, 1, strip.pageOpacity)
    }

    RecordingChart {
        id: chart
        objectName: "previewChart"
        anchors.fill: parent
        recording: strip.recording
        voltageColor: Theme.voltage
        currentColor: Theme.current
        powerVisible: false
        sessionColor: Theme.bgColor(Theme.accent, 0.12, 1)
        lineWidth: 1.2
        xMin: strip.fullStart
        xMax: strip.fullStart + strip.fullSpan
        leftMin: 0
        leftMax: strip.recording && strip.recording.voltageMax > 0 ? strip.recording.voltageMax * 1.1 : 6
        rightMin: 0
        rightMax: strip.recording && strip.recording.currentMax > 0 ? strip.recording.currentMax * 1.1 : 3
        plotColor: Theme.bgColor(Theme.panelDeep, 1, strip.pageOpacity)
        gridVisible: false
        labelsVisible: false
        marginLeft: 6
        marginRight: 6
        marginTop: 4
        marginBottom: 4
    }

    WavePreviewSelection {
        anchors.fill: parent
        plot: chart.plotArea
        shown: strip.recording && strip.recording.rowCount > 0 && strip.viewSpan < strip.fullSpan
        // Kept inside the plot; read again whenever the plot or its range moves.
        bandX: {
            void chart.plotArea; void chart.xMin; void chart.xMax
            return Math.max(plot.x, chart.mapToPosition(strip.viewStart, 0, 0).x)
        }
        bandWidth: {
            void chart.plotArea; void chart.xMin; void chart.xMax
            var right = Math.min(plot.x + plot.width, chart.mapToPosition(strip.viewStart + strip.viewSpan, 0, 0).x)
            return Math.max(2, right - bandX)
        }
        pageOpacity: strip.pageOpacity
    }

    MouseArea {
        objectName: "previewMouseArea"
        anchors.fill: parent
        onPressed: strip.centreRequested(chart.xValueAt(mouse.x))
        onPositionChanged: {
            if (pressed)
                strip.centreRequested(chart.xValueAt(mouse.x))
        }
    }
}
