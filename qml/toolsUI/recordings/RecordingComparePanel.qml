import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../common"
import "../common/format.js" as Format

// Two recordings set against each other: each one's charge and energy, the
// second minus the first, and how far the second was shifted to start its
// charge with the first's.
Rectangle {
    id: panel

    property string nameA
    property string nameB
    property real chargeMahA: NaN
    property real chargeMahB: NaN
    property real energyWhA: NaN
    property real energyWhB: NaN
    property real offsetS: 0
    property real pageOpacity: 1

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real chargeDiffMah: chargeMahB - chargeMahA
    readonly property real energyDiffWh: energyWhB - energyWhA

    // "+1.47 mAh", "-0.04 Wh"; what rounds to zero shows without a sign.
    function _signed(v, unit, decimals) {
        var r = Number(Format.formatMetric(v, "", decimals, "NaN"))
        if (r === 0)
            r = 0 // not -0
        return (r > 0 ? "+" : "") + Format.formatMetric(r, unit, decimals)
    }

    implicitHeight: grid.implicitHeight + 1.2 * _w
    radius: 6
    color: Theme.bgColor(Theme.panelFill, 1, pageOpacity)
    border.width: 1
    border.color: Theme.bgColor(Theme.panelBorder, 1, pageOpacity)

    GridLayout {
        id: grid
        anchors.fill: parent
        anchors.margins: 0.6 * panel._w
        columns: 4
        columnSpacing: 2 * panel._w
        rowSpacing: 0.2 * panel._w

        component Cell: Text {
            color: Theme.valueText
            font.family: ScreenTools.normalFontFamily
            font.pixelSize: 13
            elide: Text.ElideMiddle
        }

        Cell { objectName: "nameA"; text: "A  " + panel.nameA; Layout.fillWidth: true; color: Theme.voltage }
        Cell { objectName: "chargeA"; text: Format.formatMetric(panel.chargeMahA, " mAh", 2) }
        Cell { objectName: "energyA"; text: Format.formatMetric(panel.energyWhA, " Wh", 4) }
        Cell { text: "" }

        Cell { objectName: "nameB"; text: "B  " + panel.nameB; Layout.fillWidth: true; color: Theme.accentBlue }
        Cell { objectName: "chargeB"; text: Format.formatMetric(panel.chargeMahB, " mAh", 2) }
        Cell { objectName: "energyB"; text: Format.formatMetric(panel.energyWhB, " Wh", 4) }
        Cell { objectName: "offsetText"; color: Theme.dimText
               text: qsTranslate("RecordingView", "Shift", "平移") + " " + panel._signed(panel.offsetS, " s", 1) }

        Cell { text: qsTranslate("RecordingView", "Difference (B − A)", "差值 (B − A)"); Layout.fillWidth: true; color: Theme.dimText }
        Cell { objectName: "chargeDiff"; text: panel._signed(panel.chargeDiffMah, " mAh", 2); color: Theme.accentGold }
        Cell { objectName: "energyDiff"; text: panel._signed(panel.energyDiffWh, " Wh", 4); color: Theme.accentGold }
        Cell { text: "" }
    }
}
