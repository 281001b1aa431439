import QtQuick 2.15
import GenControl.ScreenTools 1.0
import "waveMath.js" as WaveMath

// The read-out of the paused main chart: a cursor line, a dot on each curve
// and a tip with index, time and the two values.
Item {
    id: marks

    property Item page
    property var chart
    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property bool _shown: page._hoverActive && !page._chartRunning && !page.resizingWindow
    readonly property var _plot: chart.plotArea

    Rectangle {
        objectName: "hoverLine"
        visible: marks._shown
        x: marks.page._hoverChartX
        y: marks._plot.y
        width: 1
        height: marks._plot.height
        color: "#C8F7EE"
        opacity: 0.7
    }

    Rectangle {
        objectName: "hoverVoltageDot"
        visible: marks._shown && marks.page._showVoltageCurve
        width: 8
        height: 8
        radius: 4
        x: marks.page._hoverChartX - width / 2
        y: marks.page._hoverVoltageChartY - height / 2
        color: "#32E8C3"
        border.width: 1
        border.color: "#E8FDFC"
    }

    Rectangle {
        objectName: "hoverCurrentDot"
        visible: marks._shown
        width: 8
        height: 8
        radius: 4
        x: marks.page._hoverChartX - width / 2
        y: marks.page._hoverCurrentChartY - height / 2
        color: "#FF6B6B"
        border.width: 1
        border.color: "#FFE8E8"
    }

    Rectangle {
        id: hoverTip
        objectName: "hoverTip"
        visible: marks._shown
        width: 20 * marks._w
        height: 14 * marks._w
        readonly property var _pos: WaveMath.tipPosition(marks.page._hoverMouseX, marks.page._hoverMouseY,
                                                        width, height, marks.width, marks.height, 8)
        // Whole pixels keep the 1 px border and the texts crisp.
        x: Math.round(_pos.x)
        y: Math.round(_pos.y)
        z: 5
        radius: 8
        color: Qt.rgba(marks.page.cardBg.r, marks.page.cardBg.g, marks.page.cardBg.b,
                       Math.max(0.35, 0.93 * marks.page.pageBackgroundOpacity))
        border.width: 1
        border.color: "#32E8C3"

        Column {
            anchors.fill: parent
            anchors.margins: 8
            spacing: 4
            Text {
                objectName: "hoverIndexText"
                text: qsTranslate("PoweWaveAnalysis", "Index: ", "位置:") + Math.max(marks.page._hoverSampleIndex, 0)
                color: "#E8FDFC"
                font.family: ScreenTools.normalFontFamily
            }
            Text {
                objectName: "hoverTimeText"
                text: qsTranslate("PoweWaveAnalysis", "Time: ", "时间:") + marks.page.formatHoverSeconds(marks.page._hoverTimeSec)
                color: "#E8FDFC"
                font.family: ScreenTools.normalFontFamily
            }
            Text {
                objectName: "hoverVoltageText"
                text: qsTranslate("PoweWaveAnalysis", "Voltage: ", "电压:") + Number(marks.page._hoverVoltageValue).toFixed(3) + " V"
                color: "#32E8C3"
                font.family: ScreenTools.normalFontFamily
            }
            Text {
                objectName: "hoverCurrentText"
                text: qsTranslate("PoweWaveAnalysis", "Current: ", "电流:") + Number(marks.page._hoverCurrentValue).toFixed(3) + " A"
                color: "#FF6B6B"
                font.family: ScreenTools.normalFontFamily
            }
        }
    }
}
