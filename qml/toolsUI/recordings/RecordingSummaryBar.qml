import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../common"
import "../common/format.js" as Format

// The recording's name and summary, the curve switches and the view's
// buttons: compare with another recording of the same folder (chosen from a
// list), clear the comparison, reset the zoom, close. Shows what it is given
// and reports what the user pressed.
Item {
    id: bar

    property string title
    property real startWallMs: 0
    property real durationS: 0
    property int rows: 0
    property int gaps: 0
    property int sessions: 0
    property real chargeMah: NaN
    property real energyWh: NaN
    property bool ready: false
    property bool showVoltage: true
    property bool showCurrent: true
    property bool showPower: true
    property bool comparing: false
    // [{ path, name }] of the recordings that can be compared.
    property var siblings: []
    property real pageOpacity: 1

    signal voltageToggled(bool checked)
    signal currentToggled(bool checked)
    signal powerToggled(bool checked)
    signal compareChosen(string path)
    signal compareCleared()
    signal resetZoomPressed()
    signal closeRequested()

    readonly property real _w: ScreenTools.defaultFontPixelWidth

    implicitHeight: layout.implicitHeight

    ColumnLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0.5 * bar._w

        RowLayout {
            Layout.fillWidth: true
            spacing: bar._w
            Text {
                objectName: "titleText"
                Layout.fillWidth: true
                text: bar.title
                elide: Text.ElideMiddle
                color: Theme.titleText
                font.family: ScreenTools.normalFontFamily
                font.pixelSize: 17
                font.weight: Font.Medium
            }
            ActionButton {
                objectName: "compareButton"
                text: qsTranslate("RecordingView", "Compare", "对比")
                enabled: bar.ready
                pageOpacity: bar.pageOpacity
                onClicked: chooser.open()
            }
            ActionButton {
                objectName: "clearCompareButton"
                visible: bar.comparing
                text: qsTranslate("RecordingView", "Clear comparison", "取消对比")
                pageOpacity: bar.pageOpacity
                onClicked: bar.compareCleared()
            }
            ActionButton {
                objectName: "resetZoomButton"
                text: qsTranslate("RecordingView", "Reset zoom", "复位缩放")
                enabled: bar.ready
                pageOpacity: bar.pageOpacity
                onClicked: bar.resetZoomPressed()
            }
            ActionButton {
                objectName: "closeButton"
                text: qsTranslate("RecordingView", "Close", "关闭")
                pageOpacity: bar.pageOpacity
                onClicked: bar.closeRequested()
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 1.6 * bar._w
            Repeater {
                model: [
                    { name: "startText", label: qsTranslate("RecordingView", "Start", "开始"),
                      value: bar.startWallMs > 0 ? Qt.formatDateTime(new Date(bar.startWallMs), "yyyy-MM-dd HH:mm:ss") : "--" },
                    { name: "durationText", label: qsTranslate("RecordingView", "Duration", "时长"),
                      value: Format.formatSeconds(bar.ready ? bar.durationS : NaN, "--:--:--") },
                    { name: "rowsText", label: qsTranslate("RecordingView", "Rows", "行数"), value: bar.ready ? String(bar.rows) : "--" },
                    { name: "gapsText", label: qsTranslate("RecordingView", "Gaps", "中断"), value: bar.ready ? String(bar.gaps) : "--" },
                    { name: "sessionsText", label: qsTranslate("RecordingView", "Sessions", "充电会话"),
                      value: bar.ready ? String(bar.sessions) : "--" },
                    { name: "chargeText", label: qsTranslate("RecordingView", "Charge", "电量"),
                      value: Format.formatMetric(bar.ready ? bar.chargeMah : NaN, " mAh", 1) },
                    { name: "energyText", label: qsTranslate("RecordingView", "Energy", "能量"),
                      value: Format.formatMetric(bar.ready ? bar.energyWh : NaN, " Wh", 3) }
                ]
                Text {
                    objectName: modelData.name
                    text: modelData.label + "  " + modelData.value
                    color: Theme.dimText
                    font.family: ScreenTools.normalFontFamily
                    font.pixelSize: 13
                }
            }
            Item { width: bar._w; height: 1 }
            ChannelToggle {
                objectName: "voltageToggle"
                text: qsTranslate("RecordingView", "Voltage", "电压")
                tint: Theme.voltage
                checked: bar.showVoltage
                pageOpacity: bar.pageOpacity
                onToggled: bar.voltageToggled(checked)
            }
            ChannelToggle {
                objectName: "currentToggle"
                text: qsTranslate("RecordingView", "Current", "电流")
                tint: Theme.current
                checked: bar.showCurrent
                pageOpacity: bar.pageOpacity
                onToggled: bar.currentToggled(checked)
            }
            ChannelToggle {
                objectName: "powerToggle"
                text: qsTranslate("RecordingView", "Power", "功率")
                tint: Theme.accentGold
                checked: bar.showPower
                pageOpacity: bar.pageOpacity
                onToggled: bar.powerToggled(checked)
            }
        }
    }

    RecordingChooser {
        id: chooser
        objectName: "compareChooser"
        x: Math.max(0, parent.width - width)
        y: 3.4 * bar._w
        recordings: bar.siblings
        pageOpacity: bar.pageOpacity
        onChosen: bar.compareChosen(path)
    }
}
