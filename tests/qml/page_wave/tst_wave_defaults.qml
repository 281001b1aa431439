import QtQuick 2.15
import QtTest 1.15
import GenToolbox 1.0

// The view settings a first start shows, before anything is stored. This
// file runs before the others of the folder, which store settings.
Item {
    id: root
    width: 1400
    height: 900

    TestCase {
        name: "WaveDefaults"
        when: windowShown

        function test_defaultsWithNothingStored() {
            var group = "powerWaveAnalysis"
            compare(GenToolbox.genSettings.sValue("controlPanelCollapsed", "unset", group), "unset")
            var component = Qt.createComponent("qrc:/qml/toolsUI/PoweWaveAnalysis.qml")
            compare(component.status, Component.Ready, component.errorString())
            var page = component.createObject(root, { width: root.width, height: root.height })
            verify(page)
            compare(page._controlPanelCollapsed, true)
            compare(page._showVoltageCurve, true)
            compare(page._showStandardCurve, false)
            compare(page._autoScaleAxis, false)
            compare(page._currentRangeIndex, 3)
            compare(page._currentAxisMax, 7)
            compare(page._viewSampleCount, 60)
            compare(page._chartRunning, true)
            compare(page._samplingTimer.interval, 80)
            compare(page._standardSamples.length, 60)
            // Outside a main window the fills are fully opaque.
            compare(page.pageBackgroundOpacity, 1)
            // The archive dialog opens where archives are written.
            verify(String(page._archiveFileDialog.folder).endsWith("/Ampliq/Curves"))
            compare(page._archiveFileDialog.nameFilters, ["Curve archive (*.json)"])
            // The real reveal is wired to the link: with no path it does nothing.
            compare(page._revealPath(""), false)
            page.destroy()
        }
    }
}
