import QtQuick 2.15
import GenControl.ScreenTools 1.0
import Ampliq.Wave 1.0
import "../common"

// The preview of the whole history under the main chart, redrawn every
// fifth sample, with the band of the main chart's view; pointing at it
// (pressed or not) moves the view there.
Item {
    id: panel

    property WaveHistory history
    property bool resizing: false
    property real pageOpacity: 1

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property alias chart: chart

    clip: true

    function centreAt(x) {
        var plot = chart.plotArea
        if (plot.width > 0)
            history.centerOn((x - plot.x) / plot.width)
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
        objectName: "previewChart"
        readonly property bool narrow: width < 95 * panel._w
        anchors.fill: parent
        source: panel.history
        followSource: false
        revision: panel.history.previewRevision
        frozen: panel.resizing
        xMin: 0
        xMax: Math.max(panel.history.previewCount - 1, 1)
        leftMin: panel.history.voltageAxisMin
        leftMax: panel.history.voltageAxisMax
        rightMin: 0
        rightMax: panel.history.currentAxisMax
        plotColor: Theme.bgColor(Theme.panelDeep, 1, panel.pageOpacity)
        gridVisible: false
        labelsVisible: false
        axisLineVisible: true
        axisLineColor: Theme.wave.previewTick
        marginLeft: 8
        marginRight: 8
        marginTop: 2
        marginBottom: 3.35 * panel._w

        WaveCurve {
            objectName: "previewVoltageCurve"
            channel: WaveHistory.Voltage
            color: Theme.voltage
            width: 1.4
        }
        WaveCurve {
            objectName: "previewCurrentCurve"
            channel: WaveHistory.Current
            axis: WaveCurve.Right
            color: Theme.current
            width: 1.4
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

    WavePreviewSelection {
        anchors.fill: parent
        plot: chart.plotArea
        shown: panel.history.count > 0
        bandWidth: {
            void panel.history.count; void panel.history.viewCount
            return panel.history.bandWidth(chart.plotArea.width)
        }
        bandX: {
            void panel.history.count; void panel.history.viewCount; void panel.history.viewStart
            return panel.history.bandX(chart.plotArea.x, chart.plotArea.width)
        }
        pageOpacity: panel.pageOpacity
    }

    // The labels' list read once a change, not once a label: each read of
    // the model's list makes a new script array of it.
    readonly property var _previewTicks: history ? history.previewTimeTicks : []
    Repeater {
        model: panel._previewTicks.length
        Item {
            objectName: "previewTimeLabel" + index
            readonly property var modelData: panel._previewTicks[index] || { ratio: 0, label: "" }
            readonly property string text: modelData.label
            readonly property rect plot: chart.plotArea
            width: (chart.narrow ? 7.4 : 9) * panel._w
            height: 1.8 * panel._w
            x: panel.history.labelX(plot.x, plot.width, modelData.ratio, width)
            y: plot.y + plot.height + 0.78 * panel._w
            Rectangle {
                width: 1
                height: 0.45 * panel._w
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                color: Theme.wave.previewTick
            }
            Text {
                anchors.bottom: parent.bottom
                width: parent.width
                text: modelData.label
                color: Theme.wave.previewLabel
                font.pixelSize: chart.narrow ? 10 : 12
                font.weight: Font.Medium
                font.family: ScreenTools.normalFontFamily
                horizontalAlignment: Text.AlignHCenter
                renderType: Text.NativeRendering
            }
        }
    }

    MouseArea {
        objectName: "previewMouseArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.SizeHorCursor
        // mouseX also changes when the pointer enters, which
        // positionChanged does not report.
        onPressed: panel.centreAt(mouse.x)
        onMouseXChanged: panel.centreAt(mouseX)
    }
}
