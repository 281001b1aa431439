import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"
import "../common/format.js" as Format

// The row of five live value cards above the chart. The page hands in the
// values it took with its last sample, so the cards change in the same
// frame as the curves.
Rectangle {
    id: strip

    property bool connected: false
    property var current: NaN
    property var voltage: NaN
    property var capacity: NaN
    property var elapsedSec: NaN
    property real pageOpacity: 1
    readonly property real _w: ScreenTools.defaultFontPixelWidth

    radius: 14
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.bgColor(Theme.wave.stripTop, 1, strip.pageOpacity) }
        GradientStop { position: 1; color: Theme.bgColor(Theme.panelFill, 1, strip.pageOpacity) }
    }
    border.width: 1
    border.color: Theme.bgColor(Theme.panelBorder, 1, pageOpacity)

    Rectangle {
        x: strip.radius
        width: parent.width - 2 * strip.radius
        height: 1
        color: Theme.bgColor(Theme.voltage, 0.35, strip.pageOpacity)
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 0.9 * strip._w
        columns: 5
        rowSpacing: 1 * strip._w
        columnSpacing: 1.2 * strip._w

        WaveValueCard {
            objectName: "statusCard"
            pageOpacity: strip.pageOpacity
            title: qsTranslate("PoweWaveAnalysis", "Device Status", "设备状态")
            showDot: true
            dotColor: strip.connected ? Theme.accentGreen : Theme.idle
            valueText: strip.connected ? qsTranslate("PoweWaveAnalysis", "Connected", "已连接")
                                       : qsTranslate("PoweWaveAnalysis", "Not Connected", "未连接")
            valueColor: strip.connected ? Theme.accentGreen : Theme.wave.idleValue
        }
        WaveValueCard {
            objectName: "currentCard"
            pageOpacity: strip.pageOpacity
            title: qsTranslate("PoweWaveAnalysis", "Output Current", "输出电流")
            valueText: Format.formatMetric(strip.current, " A", 3, "-- A")
            valueColor: Theme.current
        }
        WaveValueCard {
            objectName: "voltageCard"
            pageOpacity: strip.pageOpacity
            title: qsTranslate("PoweWaveAnalysis", "Input Voltage", "输入电压")
            valueText: Format.formatMetric(strip.voltage, " V", 3, "-- V")
            valueColor: Theme.voltage
        }
        WaveValueCard {
            objectName: "capacityCard"
            pageOpacity: strip.pageOpacity
            title: qsTranslate("PoweWaveAnalysis", "Capacity", "容量")
            valueText: Format.formatMetric(strip.capacity, " mAh", 3, "-- mAh")
            valueColor: Theme.wave.capacity
        }
        WaveValueCard {
            objectName: "timeCard"
            pageOpacity: strip.pageOpacity
            title: qsTranslate("PoweWaveAnalysis", "Elapsed Time", "累计时间")
            valueText: Format.formatSeconds(strip.elapsedSec, "--:--:--")
            valueColor: Theme.warning
        }
    }
}
