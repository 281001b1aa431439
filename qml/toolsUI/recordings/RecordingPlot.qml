import QtQuick 2.15
import GenControl.ScreenTools 1.0
import Ampliq.Recording 1.0
import "../common"
import "../common/format.js" as Format
import "recordingView.js" as ViewMath

// The main chart of a recording: voltage and power against the left axis,
// current against the right, the time from the recording's start under it,
// charge sessions shaded, and the pointer: wheel to zoom about the pointer,
// drag to move the window, hover to read the row under the pointer (and the
// overlaid recording's row at the same place).
Item {
    id: panel

    property RecordingData recording
    property RecordingData overlay
    property real overlayOffset: 0
    property real viewStart: 0
    property real viewSpan: 1
    // Time of the recording's first row: labels count from it.
    property real originS: 0
    property bool showVoltage: true
    property bool showCurrent: true
    property bool showPower: true
    property real pageOpacity: 1

    signal zoomRequested(real anchorS, int steps)
    signal dragRequested(real startAtPress, real dx, real plotWidth)

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property alias chart: chart
    // The row under the pointer ({} when none) and the overlay's.
    property var hoverRow: ({})
    property var hoverOverlayRow: ({})
    readonly property bool hoverActive: hoverRow.index !== undefined
    property real _hoverX: 0
    property real _hoverY: 0
    property real _pressX: 0
    property real _startAtPress: 0

    function _top(max, fallback) {
        return ViewMath.axisTop(max, fallback)
    }
    function hoverAt(x, y) {
        var p = chart.plotArea
        if (!recording || recording.rowCount === 0 || x < p.x || x > p.x + p.width || y < p.y || y > p.y + p.height) {
            clearHover()
            return
        }
        var s = chart.xValueAt(x)
        _hoverX = x
        _hoverY = y
        hoverRow = recording.rowAt(s)
        hoverOverlayRow = overlay ? overlay.rowAt(s - overlayOffset) : ({})
    }
    function clearHover() {
        hoverRow = ({})
        hoverOverlayRow = ({})
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.bgColor(Theme.panelFill, 1, panel.pageOpacity)
        border.width: 1
        border.color: Theme.bgColor(Theme.panelBorder, 1, panel.pageOpacity)
    }

    RecordingChart {
        id: chart
        objectName: "recordingChart"
        anchors.fill: parent
        recording: panel.recording
        overlay: panel.overlay
        overlayOffset: panel.overlayOffset
        voltageVisible: panel.showVoltage
        currentVisible: panel.showCurrent
        powerVisible: panel.showPower
        voltageColor: Theme.voltage
        currentColor: Theme.current
        powerColor: Theme.accentGold
        sessionColor: Theme.bgColor(Theme.accent, 0.12, 1)
        lineWidth: 1.8
        xMin: panel.viewStart
        xMax: panel.viewStart + panel.viewSpan
        leftMin: 0
        leftMax: {
            var m = panel.recording ? Math.max(panel.recording.voltageMax, panel.recording.powerMax) : 0
            if (panel.overlay)
                m = Math.max(m, panel.overlay.voltageMax, panel.overlay.powerMax)
            return panel._top(m, 6)
        }
        rightMin: 0
        rightMax: panel._top(Math.max(panel.recording ? panel.recording.currentMax : 0,
                                      panel.overlay ? panel.overlay.currentMax : 0), 3)
        plotColor: Theme.bgColor(Theme.panelDeep, 1, panel.pageOpacity)
        // The time grid is drawn at the labels' times below, not evenly.
        xGridCount: 0
        yTickCount: height < 30 * panel._w ? 6 : 11
        yGridColor: Theme.wave.valueGrid
        labelFont: Qt.font({ family: ScreenTools.normalFontFamily, pixelSize: 13, weight: Font.Medium })
        leftLabelColor: Theme.voltage
        rightLabelColor: Theme.current
        leftDecimals: 1
        leftSuffix: " V/W"
        rightDecimals: 2
        rightSuffix: " A"
        marginLeft: 8
        marginRight: 8
        marginTop: 10
        marginBottom: 3 * panel._w
    }

    Repeater {
        id: timeTicks
        model: ViewMath.ticks(panel.viewStart, panel.viewSpan, panel.originS, Math.max(2, Math.floor(chart.plotArea.width / (11 * panel._w))))
        Text {
            objectName: "timeLabel" + index
            readonly property rect plot: chart.plotArea
            x: Format.clamp(plot.x + modelData.ratio * plot.width - width / 2, 0, panel.width - width)
            y: plot.y + plot.height + 0.7 * panel._w
            text: ViewMath.tickLabel(modelData.at, panel.originS)
            color: Theme.wave.timeLabel
            font.family: ScreenTools.normalFontFamily
            font.pixelSize: 12

            // Over the lines, so faint enough to let them through.
            Rectangle {
                objectName: "timeGridLine"
                x: Math.floor(parent.plot.x + modelData.ratio * parent.plot.width) - parent.x
                y: parent.plot.y - parent.y
                width: 1
                height: parent.plot.height
                color: Theme.wave.timeGrid
                opacity: 0.7
            }
        }
    }

    // The read-out: a line at the pointer and a tip with the row's values.
    Rectangle {
        objectName: "hoverLine"
        visible: panel.hoverActive
        x: panel._hoverX
        y: chart.plotArea.y
        width: 1
        height: chart.plotArea.height
        color: Theme.wave.cursorLine
    }
    Rectangle {
        id: tip
        objectName: "hoverTip"
        visible: panel.hoverActive
        readonly property rect plot: chart.plotArea
        width: tipText.implicitWidth + 1.6 * panel._w
        height: tipText.implicitHeight + 1.2 * panel._w
        x: panel._hoverX + width + 2 * panel._w < plot.x + plot.width ? panel._hoverX + 1.2 * panel._w : panel._hoverX - width - 1.2 * panel._w
        y: Format.clamp(panel._hoverY - height / 2, plot.y, Math.max(plot.y, plot.y + plot.height - height))
        radius: 5
        color: Theme.bgColor(Theme.panelDeep, 0.92, 1)
        border.width: 1
        border.color: Theme.panelBorder
        Text {
            id: tipText
            objectName: "hoverText"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: {
                var r = panel.hoverRow
                if (r.index === undefined)
                    return ""
                // Whole seconds and the tenth: rows come ten a second.
                var t = r.seconds - panel.originS
                var lines = [qsTranslate("RecordingView", "Time", "时间") + "  " + Format.formatSeconds(t) + "."
                             + Math.floor((t - Math.floor(t)) * 10 + 1e-6)]
                var o = panel.hoverOverlayRow
                // With a recording laid over, its row is B and this one A, as in the comparison.
                var both = o.index !== undefined
                function values(row) {
                    return row.gap ? qsTranslate("RecordingView", "Gap", "断开")
                                   : Format.formatMetric(row.voltage, " V", 3) + "   " + Format.formatMetric(row.current, " A", 3)
                                     + "   " + Format.formatMetric(row.power, " W", 2)
                }
                lines.push((both ? "A  " : "") + values(r))
                if (both)
                    lines.push("B  " + values(o))
                return lines.join("\n")
            }
            color: Theme.wave.tipText
            font.family: ScreenTools.normalFontFamily
            font.pixelSize: 13
        }
    }

    MouseArea {
        objectName: "plotMouseArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onPressed: {
            panel._pressX = mouse.x
            panel._startAtPress = panel.viewStart
        }
        onPositionChanged: {
            if (pressed)
                panel.dragRequested(panel._startAtPress, mouse.x - panel._pressX, chart.plotArea.width)
            panel.hoverAt(mouse.x, mouse.y)
        }
        onExited: panel.clearHover()
        onWheel: {
            var steps = wheel.angleDelta.y / 120
            if (steps !== 0)
                panel.zoomRequested(chart.xValueAt(wheel.x), steps)
        }
    }
}
