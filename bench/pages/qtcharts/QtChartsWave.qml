import QtQuick 2.15
import QtCharts 2.3
import GenControl.SeriesFeeder 1.0

// The wave page's two charts as the page built them with Qt Charts before
// it drew on the scene graph (same series, axes, ticks, fonts and colours),
// for bench_wave_tick to feed side by side with today's page. Two ways:
//   replaceTick - what the page did: one QXYSeries::replace() per series
//                 through SeriesFeeder and the axes assigned every tick
//   appendTick  - the literal rebuild: clear each series, append point by
//                 point from QML
Item {
    id: host

    property var voltage: []
    property var current: []
    property var standard: []
    property int viewCount: 60

    function fill(n) {
        var v = [], a = [], s = []
        for (var i = 0; i < n; ++i) {
            v.push(5 + 0.2 * Math.sin(i / 17))
            a.push(1 + 0.5 * Math.sin(i / 23))
        }
        for (var j = 0; j < 60; ++j)
            s.push(4.6 + 0.35 * Math.sin(2 * Math.PI * j / 59))
        voltage = v
        current = a
        standard = s
    }

    // The history moves on by one sample, as a tick of the page did.
    function advance(serial) {
        voltage.push(5 + 0.2 * Math.sin(serial / 17))
        current.push(1 + 0.5 * Math.sin(serial / 23))
        voltage = voltage.slice(voltage.length > 3000 ? 1 : 0)
        current = current.slice(current.length > 3000 ? 1 : 0)
    }

    function axes(start) {
        timeAxis.min = start
        timeAxis.max = Math.max(start + viewCount - 1, start + 1)
        voltageAxis.min = 0
        voltageAxis.max = 6
        currentAxis.min = 0
        currentAxis.max = 7
    }

    function replaceTick(serial, preview) {
        advance(serial)
        var start = Math.max(0, voltage.length - viewCount)
        feeder.feedView(voltageSeries, currentSeries, voltage, current, start, viewCount)
        feeder.feedStandard(standardSeries, standard, start, viewCount)
        axes(start)
        if (preview) {
            feeder.feedPreview(previewVoltage, previewCurrent, voltage, current, 320, 0.08)
            previewX.max = Math.max((voltage.length - 1) * 0.08, 0.08)
        }
    }

    function appendTick(serial, preview) {
        advance(serial)
        var start = Math.max(0, voltage.length - viewCount)
        voltageSeries.clear()
        standardSeries.clear()
        currentSeries.clear()
        for (var i = start; i < voltage.length; ++i) {
            voltageSeries.append(i, voltage[i])
            currentSeries.append(i, current[i])
        }
        for (var j = 0; j < standard.length; ++j)
            standardSeries.append(start + j, standard[j])
        axes(start)
        if (preview) {
            previewVoltage.clear()
            previewCurrent.clear()
            var step = Math.max(1, Math.ceil(voltage.length / 320))
            for (i = 0; i < voltage.length; i += step) {
                previewVoltage.append(i * 0.08, voltage[i])
                previewCurrent.append(i * 0.08, current[i])
            }
            previewX.max = Math.max((voltage.length - 1) * 0.08, 0.08)
        }
    }

    SeriesFeeder { id: feeder }

    ChartView {
        id: chart
        width: parent.width
        height: parent.height - 160
        backgroundColor: "#141C24"
        plotAreaColor: "#0D1319"
        animationOptions: ChartView.NoAnimation
        legend.visible: false
        margins.bottom: 30
        ValueAxis {
            id: timeAxis
            min: 0
            max: 59
            tickCount: 21
            minorGridVisible: false
            lineVisible: false
            labelsVisible: false
            gridLineColor: "#25313A"
        }
        ValueAxis {
            id: voltageAxis
            min: 0
            max: 6
            tickCount: 11
            gridLineColor: "#26313B"
            minorGridVisible: false
            labelsColor: "#32E8C3"
            labelFormat: "%.1f V"
            labelsFont.pixelSize: 16
            labelsFont.weight: Font.Medium
        }
        ValueAxis {
            id: currentAxis
            min: 0
            max: 7
            tickCount: 11
            gridLineColor: "#26313B"
            minorGridVisible: false
            labelsColor: "#ff4952"
            labelFormat: "%.2f A"
            labelsFont.pixelSize: 16
            labelsFont.weight: Font.Medium
        }
        LineSeries { id: voltageSeries; axisX: timeAxis; axisY: voltageAxis; color: "cyan"; width: 2.4 }
        LineSeries { id: standardSeries; axisX: timeAxis; axisY: voltageAxis; color: "#3A7AFE"; width: 2.2; style: Qt.DashLine }
        LineSeries { id: currentSeries; axisX: timeAxis; axisYRight: currentAxis; color: "#ff4952"; width: 2.4 }
    }

    ChartView {
        y: parent.height - 150
        width: parent.width
        height: 150
        backgroundColor: "#141C24"
        plotAreaColor: "#0D1319"
        animationOptions: ChartView.NoAnimation
        legend.visible: false
        ValueAxis { id: previewX; min: 0; max: 1; tickCount: 6; labelsVisible: false; gridVisible: false }
        ValueAxis { id: previewV; min: 0; max: 6; labelsVisible: false; gridVisible: false; lineVisible: false }
        ValueAxis { id: previewA; min: 0; max: 7; labelsVisible: false; gridVisible: false; lineVisible: false }
        LineSeries { id: previewVoltage; axisX: previewX; axisY: previewV; color: "#32E8C3"; width: 1.4 }
        LineSeries { id: previewCurrent; axisX: previewX; axisYRight: previewA; color: "#ff4952"; width: 1.4 }
    }
}
