import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "waveMath.js" as WaveMath

// The row of five live value cards above the chart.
Rectangle {
    id: strip

    property Item page
    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property var _link: page.hidLink

    radius: 14
    gradient: Gradient {
        GradientStop { position: 0; color: strip.page.bgColor(Qt.rgba(0.11, 0.16, 0.2, 1), 1) }
        GradientStop { position: 1; color: strip.page.bgColor(strip.page.panelBg, 1) }
    }
    border.width: 1
    border.color: page.bgColor(page.panelBorder, 1)

    Rectangle {
        x: strip.radius
        width: parent.width - 2 * strip.radius
        height: 1
        color: Qt.rgba(0.2, 0.91, 0.76, 0.35 * strip.page.pageBackgroundOpacity)
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 0.9 * _w
        columns: 5
        rowSpacing: 1 * _w
        columnSpacing: 1.2 * _w

        WaveValueCard {
            objectName: "statusCard"
            page: strip.page
            title: qsTranslate("PoweWaveAnalysis", "Device Status", "设备状态")
            showDot: true
            dotColor: strip._link.connected ? "#7DE78E" : "#6D747D"
            valueText: strip._link.connected ? qsTranslate("PoweWaveAnalysis", "Connected", "已连接") : qsTranslate("PoweWaveAnalysis", "Not Connected", "未连接")
            valueColor: strip._link.connected ? "#7DE78E" : "#A3ABB5"
        }
        WaveValueCard {
            objectName: "currentCard"
            page: strip.page
            title: qsTranslate("PoweWaveAnalysis", "Output Current", "输出电流")
            valueText: WaveMath.formatValue(strip._link.mainOutputCurrent, 3, "A")
            valueColor: strip.page.currentColor
        }
        WaveValueCard {
            objectName: "voltageCard"
            page: strip.page
            title: qsTranslate("PoweWaveAnalysis", "Input Voltage", "输入电压")
            valueText: WaveMath.formatValue(strip._link.mainInputVoltage, 3, "V")
            valueColor: strip.page.highlightTextColor
        }
        WaveValueCard {
            objectName: "capacityCard"
            page: strip.page
            title: qsTranslate("PoweWaveAnalysis", "Capacity", "容量")
            valueText: WaveMath.formatValue(strip._link.mainMah, 3, "mAh")
            valueColor: "#7FE36D"
        }
        WaveValueCard {
            objectName: "timeCard"
            page: strip.page
            title: qsTranslate("PoweWaveAnalysis", "Elapsed Time", "累计时间")
            valueText: strip.page.formatSeconds(strip.page._mainRuntimeSec)
            valueColor: "#F0D36A"
        }
    }
}
