import QtQuick 2.15
import GenControl.ScreenTools 1.0
import "../common"
import "../common/format.js" as Format

// The read-out of the paused main chart: a cursor line, a dot on each curve
// and a tip with index, time and the two values.
Item {
    id: marks

    property bool shown: false
    property rect plot
    property real cursorX: 0
    property real voltageY: 0
    property real currentY: 0
    property bool showVoltage: true
    property real anchorY: 0
    property int index: 0
    property real timeSec: 0
    property real voltage: 0
    property real current: 0
    // Unit and decimals of the two curves' channels ({ unit, decimals }, a
    // row of the link's channel table), so the read-out spells a value as
    // the other read-outs do.
    property var voltageChannel: ({ unit: "", decimals: 0 })
    property var currentChannel: ({ unit: "", decimals: 0 })
    property real pageOpacity: 1
    readonly property real _w: ScreenTools.defaultFontPixelWidth

    Rectangle {
        objectName: "hoverLine"
        visible: marks.shown
        x: marks.cursorX
        y: marks.plot.y
        width: 1
        height: marks.plot.height
        color: Theme.wave.cursorLine
        opacity: 0.7
    }

    Rectangle {
        objectName: "hoverVoltageDot"
        visible: marks.shown && marks.showVoltage
        width: 8
        height: 8
        radius: 4
        x: marks.cursorX - width / 2
        y: marks.voltageY - height / 2
        color: Theme.voltage
        border.width: 1
        border.color: Theme.wave.voltageDotRim
    }

    Rectangle {
        objectName: "hoverCurrentDot"
        visible: marks.shown
        width: 8
        height: 8
        radius: 4
        x: marks.cursorX - width / 2
        y: marks.currentY - height / 2
        color: Theme.wave.currentDot
        border.width: 1
        border.color: Theme.wave.currentDotRim
    }

    Rectangle {
        id: hoverTip
        objectName: "hoverTip"
        visible: marks.shown
        // As large as its four lines, no larger.
        width: Math.ceil(tipColumn.implicitWidth + 16)
        height: Math.ceil(tipColumn.implicitHeight + 16)
        // 14 px from the anchor, at least 8 px inside the chart, and inside
        // the plot's height, so the time labels below it stay readable (on
        // a plot lower than the tip, from the chart's top).
        readonly property real _x: Math.max(8, Math.min(marks.cursorX + 14, marks.width - width - 8))
        readonly property real _bottom: marks.plot.height >= height + 8 ? marks.plot.y + marks.plot.height - 4
                                                                         : marks.height - 8
        readonly property real _y: Math.max(Math.min(8, marks.plot.y), Math.min(marks.anchorY + 14, _bottom - height))
        // Whole pixels keep the 1 px border and the texts crisp.
        x: Math.round(_x)
        y: Math.round(_y)
        z: 5
        radius: 8
        color: Theme.bgColor(Theme.cardFill, Math.max(0.35, 0.93 * marks.pageOpacity))
        border.width: 1
        border.color: Theme.voltage

        Column {
            id: tipColumn
            x: 8
            y: 8
            spacing: 4
            Text {
                objectName: "hoverIndexText"
                text: qsTranslate("PoweWaveAnalysis", "Index: ", "位置:") + marks.index
                color: Theme.wave.tipText
                font.family: ScreenTools.normalFontFamily
            }
            Text {
                objectName: "hoverTimeText"
                text: qsTranslate("PoweWaveAnalysis", "Time: ", "时间:") + Format.formatSeconds(marks.timeSec, "--:--:--")
                color: Theme.wave.tipText
                font.family: ScreenTools.normalFontFamily
            }
            Text {
                objectName: "hoverVoltageText"
                text: qsTranslate("PoweWaveAnalysis", "Voltage: ", "电压:")
                      + Format.formatMetric(marks.voltage, " " + marks.voltageChannel.unit, marks.voltageChannel.decimals)
                color: Theme.voltage
                font.family: ScreenTools.normalFontFamily
            }
            Text {
                objectName: "hoverCurrentText"
                text: qsTranslate("PoweWaveAnalysis", "Current: ", "电流:")
                      + Format.formatMetric(marks.current, " " + marks.currentChannel.unit, marks.currentChannel.decimals)
                color: Theme.wave.currentDot
                font.family: ScreenTools.normalFontFamily
            }
        }
    }
}
