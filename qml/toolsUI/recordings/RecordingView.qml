import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import Ampliq.Recording 1.0
import "../common"
import "../common/format.js" as Format
import "recordingView.js" as ViewMath

// One recording on screen: its summary, a chart of V, I and P over the whole
// of it with zoom, drag and a hover read-out, a preview strip of the whole
// with the view's window marked, and optionally a second recording laid
// over it, aligned at the start of their first charge sessions, with the
// difference of their charge and energy.
Item {
    id: view

    property string path
    property string comparePath
    property real pageOpacity: 1

    signal closeRequested()

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property alias recording: main
    readonly property alias compared: other
    readonly property alias plot: plot
    readonly property alias preview: preview
    // The window onto the recording, in its seconds.
    property real viewStart: 0
    property real viewSpan: 1
    readonly property real fullStart: main.startS
    readonly property real fullSpan: Math.max(main.durationS, 1)
    readonly property var comparison: {
        void main.rowCount; void other.rowCount
        return main.status === RecordingData.Ready && other.status === RecordingData.Ready ? main.compareWith(other) : ({})
    }
    readonly property bool comparing: comparison.offsetS !== undefined

    function resetZoom() {
        viewSpan = fullSpan
        viewStart = fullStart
    }
    function zoomAt(anchorS, steps) {
        var z = ViewMath.zoomAt(viewStart, viewSpan, anchorS, steps, fullStart, fullSpan)
        viewSpan = z.span
        viewStart = z.start
    }
    function showFrom(start) {
        viewStart = ViewMath.clampStart(start, viewSpan, fullStart, fullSpan)
    }

    RecordingData {
        id: main
        path: view.path
        onStatusChanged: {
            if (status === RecordingData.Ready)
                view.resetZoom()
        }
    }
    RecordingData {
        id: other
        path: view.comparePath
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.bgColor(Theme.panelDeep, 0.9, view.pageOpacity)
        border.width: 1
        border.color: Theme.bgColor(Theme.panelBorder, 1, view.pageOpacity)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: view._w
        spacing: 0.8 * view._w

        RecordingSummaryBar {
            objectName: "summaryBar"
            Layout.fillWidth: true
            title: view.path.split("/").pop()
            startWallMs: main.startWallMs
            durationS: main.durationS
            rows: main.rowCount
            gaps: main.gapCount
            sessions: main.sessions.length
            chargeMah: main.chargeMah
            energyWh: main.energyWh
            ready: main.status === RecordingData.Ready
            showVoltage: plot.showVoltage
            showCurrent: plot.showCurrent
            showPower: plot.showPower
            comparing: view.comparePath !== ""
            siblings: {
                void main.status
                return main.siblingRecordings()
            }
            pageOpacity: view.pageOpacity
            onVoltageToggled: plot.showVoltage = checked
            onCurrentToggled: plot.showCurrent = checked
            onPowerToggled: plot.showPower = checked
            onCompareChosen: view.comparePath = path
            onCompareCleared: view.comparePath = ""
            onResetZoomPressed: view.resetZoom()
            onCloseRequested: view.closeRequested()
        }

        RecordingPlot {
            id: plot
            objectName: "recordingPlot"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 12 * view._w
            recording: main
            overlay: view.comparing ? other : null
            overlayOffset: view.comparing ? view.comparison.offsetS : 0
            viewStart: view.viewStart
            viewSpan: view.viewSpan
            originS: view.fullStart
            pageOpacity: view.pageOpacity
            onZoomRequested: view.zoomAt(anchorS, steps)
            onDragRequested: view.viewStart = ViewMath.dragged(startAtPress, view.viewSpan, dx, plotWidth, view.fullStart, view.fullSpan)
        }

        RecordingPreview {
            id: preview
            objectName: "recordingPreview"
            Layout.fillWidth: true
            // A low window gives the room to the main chart.
            Layout.preferredHeight: (view.height < 60 * view._w ? 4.5 : 7) * view._w
            recording: main
            fullStart: view.fullStart
            fullSpan: view.fullSpan
            viewStart: view.viewStart
            viewSpan: view.viewSpan
            pageOpacity: view.pageOpacity
            onCentreRequested: view.showFrom(ViewMath.centredOn(atS, view.viewSpan, view.fullStart, view.fullSpan))
        }

        RecordingComparePanel {
            objectName: "comparePanel"
            Layout.fillWidth: true
            visible: view.comparing
            nameA: view.path.split("/").pop()
            nameB: view.comparePath.split("/").pop()
            chargeMahA: view.comparing ? view.comparison.chargeMahA : NaN
            chargeMahB: view.comparing ? view.comparison.chargeMahB : NaN
            energyWhA: view.comparing ? view.comparison.energyWhA : NaN
            energyWhB: view.comparing ? view.comparison.energyWhB : NaN
            offsetS: view.comparing ? view.comparison.offsetS : 0
            pageOpacity: view.pageOpacity
        }
    }

    // Opening, failed or empty: one line over the chart.
    Text {
        objectName: "statusText"
        anchors.centerIn: parent
        visible: text !== ""
        text: main.status === RecordingData.Loading
              ? qsTranslate("RecordingView", "Opening recording… %1", "正在打开记录… %1").arg(Format.formatMetric(main.progress * 100, " %", 0))
              : main.status === RecordingData.Failed
                ? qsTranslate("RecordingView", "This recording cannot be opened.", "无法打开此记录。")
                : main.status === RecordingData.Ready && main.rowCount === 0
                  ? qsTranslate("RecordingView", "The recording holds no rows.", "此记录没有数据。") : ""
        color: Theme.titleText
        font.family: ScreenTools.normalFontFamily
        font.pixelSize: 16
    }
}
