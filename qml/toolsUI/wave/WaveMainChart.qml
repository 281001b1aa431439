import QtQuick 2.15
import GenControl.ScreenTools 1.0
import Ampliq.Wave 1.0
import "../common"
import "../common/format.js" as Format

// The main chart panel: the view window of the history with both value
// axes, the time labels under it, the marks of a curve above or below the
// fixed axis, the paused cursor and its read-out, and the pointer: wheel to
// zoom, drag to scroll, hover to read while paused.
Item {
    id: panel

    property WaveHistory history
    property bool showVoltage: true
    property bool showStandard: false
    // The device's elapsed time, for the read-out's clock.
    property real deviceTimeSec: 0
    property bool resizing: false
    property real pageOpacity: 1
    // The channel table's rows of the two curves, for the read-out.
    property var voltageChannel: ({ unit: "", decimals: 0 })
    property var currentChannel: ({ unit: "", decimals: 0 })

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property alias chart: chart
    // The read-out tip points here: the cursor, at the height the pointer
    // was (the plot's middle when the read-out came up by a button).
    property real _anchorX: 0
    property real _anchorY: 0
    property bool _wasActive: false

    clip: true

    function updateHoverAt(x, y) {
        if (resizing)
            return
        var plot = chart.plotArea
        if (history.running || history.count === 0
                || x < plot.x || x > plot.x + plot.width || y < plot.y || y > plot.y + plot.height) {
            history.clearHover()
            return
        }
        _anchorY = y
        history.setHoverLocal(Math.round(chart.xValueAt(x)) - history.viewStart)
    }

    Connections {
        target: panel.history
        function onHoverChanged() {
            var plot = chart.plotArea
            if (panel.history.hoverActive) {
                panel._anchorX = chart.mapToPosition(panel.history.hoverIndex, 0, WaveCurve.Left).x
                panel._anchorY = panel._wasActive ? Format.clamp(panel._anchorY, plot.y, plot.y + plot.height)
                                                  : plot.y + plot.height / 2
            }
            panel._wasActive = panel.history.hoverActive
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.bgColor(Theme.panelFill, 1, panel.pageOpacity)
        border.width: 1
        border.color: Theme.bgColor(Theme.panelBorder, 1, panel.pageOpacity)
    }

    WaveChart {
        id: chart
        objectName: "chartView"
        readonly property bool narrow: width < 95 * panel._w
        anchors.fill: parent
        source: panel.history
        frozen: panel.resizing
        xMin: panel.history.viewStart
        xMax: panel.history.viewStart + Math.max(panel.history.viewCount - 1, 1)
        leftMin: panel.history.voltageAxisMin
        leftMax: panel.history.voltageAxisMax
        rightMin: 0
        rightMax: panel.history.currentAxisMax
        plotColor: Theme.bgColor(Theme.panelDeep, 1, panel.pageOpacity)
        xGridCount: 21
        xGridColor: Theme.wave.timeGrid
        yTickCount: narrow ? 6 : 11
        yGridColor: Theme.wave.valueGrid
        labelFont: Qt.font({ family: ScreenTools.normalFontFamily, pixelSize: narrow ? 12 : 16,
                             weight: Font.Medium, hintingPreference: Font.PreferFullHinting })
        leftLabelColor: Theme.voltage
        rightLabelColor: Theme.current
        leftDecimals: 1
        leftSuffix: " V"
        rightDecimals: 2
        rightSuffix: " A"
        marginLeft: 10
        marginRight: 10
        marginTop: 12
        marginBottom: 3.55 * panel._w

        WaveCurve {
            objectName: "voltageCurve"
            channel: WaveHistory.Voltage
            color: Theme.wave.voltageCurve
            width: 2.4
            visible: panel.showVoltage
        }
        WaveCurve {
            objectName: "standardCurve"
            channel: WaveHistory.Standard
            // The standard curve starts at the view's left edge.
            xOffset: panel.history.viewStart
            color: Theme.wave.standardCurve
            width: 2.2
            dashed: true
            visible: panel.showStandard
        }
        WaveCurve {
            objectName: "currentCurve"
            channel: WaveHistory.Current
            axis: WaveCurve.Right
            color: Theme.current
            width: 2.4
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 8
        border.width: 1
        border.color: Theme.bgColor(Theme.panelBorder, 1, panel.pageOpacity)
    }
    Rectangle {
        width: parent.width
        height: 1
        color: Theme.bgColor(Theme.voltage, 0.22, panel.pageOpacity)
    }

    // A curve outside the fixed axis: its newest value at the plot's edge.
    WaveOffScaleMark {
        objectName: "voltageOffScaleMark"
        plot: chart.plotArea
        direction: panel.showVoltage ? panel.history.voltageOffScale : 0
        // Spelt only while shown: the value moves with every sample, and
        // a hidden text is laid out again all the same.
        text: direction !== 0 ? Format.formatMetric(panel.history.markVoltage, " V", 1) : ""
        textColor: Theme.voltage
        border.color: Theme.voltage
        alignRight: false
        pageOpacity: panel.pageOpacity
    }
    WaveOffScaleMark {
        objectName: "currentOffScaleMark"
        plot: chart.plotArea
        direction: panel.history.currentOffScale
        text: direction !== 0 ? Format.formatMetric(panel.history.markCurrent, " A", 2) : ""
        textColor: Theme.current
        border.color: Theme.current
        alignRight: true
        pageOpacity: panel.pageOpacity
    }

    WaveHoverMarks {
        anchors.fill: parent
        shown: panel.history.hoverActive && !panel.resizing
        plot: chart.plotArea
        cursorX: panel._anchorX
        // The read-out's places and texts follow the samples only while it
        // is shown: the view moves with every sample, and each of these
        // would be worked out (and its text laid out) for a hidden tip.
        voltageY: {
            if (!shown)
                return 0
            void chart.leftMax; void chart.leftMin; void chart.plotArea; void chart.xMin
            return chart.mapToPosition(panel.history.hoverIndex, panel.history.voltageAt(panel.history.hoverIndex),
                                       WaveCurve.Left).y
        }
        currentY: {
            if (!shown)
                return 0
            void chart.rightMax; void chart.plotArea; void chart.xMin
            return chart.mapToPosition(panel.history.hoverIndex, panel.history.currentAt(panel.history.hoverIndex),
                                       WaveCurve.Right).y
        }
        showVoltage: panel.showVoltage
        anchorY: panel._anchorY
        index: Math.max(panel.history.hoverIndex, 0)
        timeSec: {
            if (!shown)
                return 0
            void panel.history.count
            return panel.history.hoverTimeSec(panel.deviceTimeSec)
        }
        voltage: shown ? panel.history.voltageAt(panel.history.hoverIndex) : 0
        current: shown ? panel.history.currentAt(panel.history.hoverIndex) : 0
        voltageChannel: panel.voltageChannel
        currentChannel: panel.currentChannel
        pageOpacity: panel.pageOpacity
    }

    // One delegate per label place: a new list of labels changes their
    // texts, it does not make the labels again.
    // The labels' list read once a change, not once a label: each read of
    // the model's list makes a new script array of it.
    readonly property var _mainTicks: history ? history.mainTimeTicks : []
    Repeater {
        model: panel._mainTicks.length
        Text {
            objectName: "mainTimeLabel" + index
            readonly property var modelData: panel._mainTicks[index] || { ratio: 0, label: "" }
            readonly property rect plot: chart.plotArea
            width: (chart.narrow ? 7.4 : 9) * panel._w
            x: panel.history.labelX(plot.x, plot.width, modelData.ratio, width)
            y: plot.y + plot.height + 0.85 * panel._w
            text: modelData.label
            color: Theme.wave.timeLabel
            font.pixelSize: chart.narrow ? 11 : 13
            font.weight: Font.Medium
            font.family: ScreenTools.normalFontFamily
            horizontalAlignment: Text.AlignHCenter
            renderType: Text.NativeRendering
        }
    }

    MouseArea {
        objectName: "chartMouseArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onPressed: {
            if (!panel.resizing)
                panel.history.beginDrag(mouse.x)
        }
        onPositionChanged: {
            if (pressed) {
                if (!panel.resizing)
                    panel.history.dragTo(mouse.x, chart.plotArea.width)
            } else if (!panel.history.running) {
                panel.updateHoverAt(mouse.x, mouse.y)
            }
        }
        onReleased: panel.history.endDrag()
        onCanceled: panel.history.endDrag()
        onExited: panel.history.clearHover()
        onWheel: {
            if (wheel.angleDelta.y > 0)
                panel.history.zoom(1)
            else if (wheel.angleDelta.y < 0)
                panel.history.zoom(-1)
        }
    }
}
