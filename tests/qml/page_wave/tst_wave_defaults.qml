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
            var panel = findChild(page, "controlPanelWrapper")
            compare(findChild(page, "controlPanelToggle").collapsed, true)
            compare(panel.collapsed, true)
            compare(panel.showVoltage, true)
            compare(panel.showStandard, false)
            compare(panel.autoScale, false)
            compare(panel.rangeIndex, 3)
            compare(page.history.currentAxisMax, 7)
            compare(findChild(page, "chartView").rightMax, 7)
            compare(page.history.viewCount, 60)
            compare(page.history.running, true)
            compare(findChild(page, "samplingTimer").interval, 80)
            compare(page.history.standardCount, 60)
            // Outside a main window the fills are fully opaque.
            compare(page.pageBackgroundOpacity, 1)
            // The archive dialog opens where archives are written.
            var dialog = findChild(page, "archiveFileDialog")
            verify(String(dialog.folder).endsWith("/Ampliq/Curves"))
            compare(dialog.nameFilters, ["Curve archive (*.json)"])
            // The real reveal is wired to the link: with no path it does nothing.
            compare(page.revealPath(""), false)
            page.destroy()
        }
    }
}
