import QtQuick 2.15
import QtQuick.Window 2.15

// Hosts the real wave page for bench_wave_tick and carries the other way of
// feeding its series: clear each series and append point by point from QML.
Window {
    id: host
    width: 1600
    height: 1000
    visible: true

    property var page: null

    function load() {
        var component = Qt.createComponent("qrc:/qml/toolsUI/PoweWaveAnalysis.qml")
        if (component.status !== Component.Ready) {
            console.log(component.errorString())
            return false
        }
        page = component.createObject(host.contentItem, { width: host.width, height: host.height })
        page._samplingTimer.running = false
        return true
    }

    function fill(n) {
        var v = []
        var a = []
        for (var i = 0; i < n; ++i) {
            v.push(5 + 0.2 * Math.sin(i / 17))
            a.push(1 + 0.5 * Math.sin(i / 23))
        }
        page._voltageSamples = v
        page._currentSamples = a
        page._standardSamples = []
        page.ensureStandardSamples()
    }

    // One tick the page's way (native replace).
    function nativeTick(preview) {
        page.rebuildSeries()
        if (preview)
            page.rebuildPreviewSeries()
    }

    // The same points, axes untouched, the clear-and-append way.
    function appendTick(preview) {
        var p = page
        var start = p._viewStartIndex
        var n = p.visibleSampleCount()
        var vs = p._voltageSeries
        var ss = p._standardSeries
        var cs = p._currentSeries
        vs.clear()
        ss.clear()
        cs.clear()
        for (var k = 0; k < n; ++k) {
            var i = start + k
            vs.append(i, p._voltageSamples[i])
            cs.append(i, p._currentSamples[i])
        }
        for (var j = 0; j < p._standardSamples.length; ++j)
            ss.append(start + j, p._standardSamples[j])
        if (!preview)
            return
        var pv = p._previewVoltageSeries
        var pc = p._previewCurrentSeries
        pv.clear()
        pc.clear()
        var len = p._voltageSamples.length
        var step = Math.max(1, Math.ceil(len / 320))
        for (i = 0; i < len; i += step) {
            pv.append(i * 0.08, p._voltageSamples[i])
            pc.append(i * 0.08, p._currentSamples[i] || 0)
        }
    }
}
