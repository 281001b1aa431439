import QtQuick 2.15

// The band over the preview that marks the main chart's view window, with
// the history outside it shaded.
Item {
    id: selection

    property Item page
    property var chart
    readonly property var _plot: chart.plotArea
    readonly property bool _shown: page._voltageSamples.length > 0
    // Re-evaluated whenever the window, the history or the plot changes.
    readonly property real _bandWidth: {
        void page._voltageSamples
        void page._viewSampleCount
        void _plot
        return page.previewSelectionWidth()
    }
    readonly property real _bandX: {
        void page._voltageSamples
        void page._viewSampleCount
        void page._viewStartIndex
        void _plot
        void _bandWidth
        return page.previewSelectionX()
    }

    Rectangle {
        objectName: "previewShadeLeft"
        visible: selection._shown
        z: 2
        x: selection._plot.x
        y: selection._plot.y
        width: Math.max(0, selection._bandX - selection._plot.x)
        height: selection._plot.height
        color: Qt.rgba(0, 0, 0, 0.5 * selection.page.pageBackgroundOpacity)
    }

    Rectangle {
        objectName: "previewShadeRight"
        visible: selection._shown
        z: 2
        x: selection._bandX + selection._bandWidth
        y: selection._plot.y
        width: Math.max(0, selection._plot.x + selection._plot.width - x)
        height: selection._plot.height
        color: Qt.rgba(0, 0, 0, 0.5 * selection.page.pageBackgroundOpacity)
    }

    Rectangle {
        id: previewRange
        objectName: "previewRange"
        visible: selection._shown
        z: 3
        radius: 3
        x: selection._bandX
        y: selection._plot.y
        width: selection._bandWidth
        height: selection._plot.height
        color: Qt.rgba(0.2, 0.91, 0.76, 0.14 * selection.page.pageBackgroundOpacity)
        border.width: 1
        border.color: "#32E8C3"
    }
}
