import QtQuick 2.15
import "../../customize"
import "../common"
import "../common/format.js" as Format
import "recordings.js" as Rules

// The charge sessions of one recording, one block each: when it started,
// how long it ran, what it brought (mAh, Wh), its mean and peak voltage and
// current, and whether it was a fast charge. The values flow onto a second
// line on a narrow page instead of being cut.
Column {
    id: table

    // [{ index, startMs, durationMs, chargeMah, energyWh, voltageMean,
    //    voltagePeak, currentMean, currentPeak }, ...]
    property var sessions: []
    property real pageOpacity: 1
    property bool reportEnabled: true
    spacing: 4

    // A report of the session with this index.
    signal reportClicked(int session)

    component Pair: Row {
        property alias label: labelText.text
        property alias value: valueText.text
        property alias valueColor: valueText.color
        property string valueName: ""
        spacing: 4
        // The gap to the next pair; the flow's own spacing is also the
        // one between its lines, which stays small.
        rightPadding: 10
        GenLabel {
            id: labelText
            color: Theme.dimText
            font.pointSize: 9
        }
        GenLabel {
            id: valueText
            objectName: parent.valueName
            color: Theme.valueText
            font.pointSize: 9
        }
    }

    GenLabel {
        objectName: "noSessions"
        visible: table.sessions.length === 0
        text: qsTr("No charge session found", "未发现充电会话")
        color: Theme.dimText
        font.pointSize: 9
    }

    Repeater {
        model: table.sessions

        Rectangle {
            id: sessionBox
            objectName: "session" + index
            readonly property bool fast: Rules.isFastSession(modelData)
            width: table.width
            height: sessionFlow.height + 8
            radius: 5
            color: Theme.bgColor(Theme.cardFill, 0.9, table.pageOpacity)
            border.width: 1
            border.color: Theme.cardBorder

            Flow {
                id: sessionFlow
                x: 8
                y: 4
                width: parent.width - 16
                spacing: 4

                GenLabel {
                    objectName: "sessionKind"
                    text: (sessionBox.fast ? qsTr("Fast charge", "快充") : qsTr("Slow charge", "慢充"))
                          + " #" + modelData.index
                    color: sessionBox.fast ? Theme.accentGold : Theme.accentGreen
                    font.pointSize: 9
                    font.bold: true
                    rightPadding: 10
                }
                Pair { label: qsTr("Start", "开始"); value: Rules.startText(modelData.startMs); valueName: "sessionStart" }
                Pair { label: qsTr("Duration", "时长"); value: Rules.durationText(modelData.durationMs); valueName: "sessionDuration" }
                Pair {
                    label: qsTr("Charge", "电量")
                    value: Format.formatMetric(modelData.chargeMah, " mAh", 3)
                    valueColor: Theme.capacity
                    valueName: "sessionMah"
                }
                Pair {
                    label: qsTr("Energy", "能量")
                    value: Format.formatMetric(modelData.energyWh, " Wh", 4)
                    valueColor: Theme.capacity
                    valueName: "sessionWh"
                }
                Pair {
                    label: qsTr("Voltage mean/peak", "电压 均值/峰值")
                    value: Format.formatMetric(modelData.voltageMean, "", 3) + " / " + Format.formatMetric(modelData.voltagePeak, " V", 3)
                    valueColor: Theme.voltage
                    valueName: "sessionVoltage"
                }
                Pair {
                    label: qsTr("Current mean/peak", "电流 均值/峰值")
                    value: Format.formatMetric(modelData.currentMean, "", 3) + " / " + Format.formatMetric(modelData.currentPeak, " A", 3)
                    valueColor: Theme.current
                    valueName: "sessionCurrent"
                }
                ActionButton {
                    objectName: "sessionReportButton"
                    text: qsTr("Save report", "保存报告")
                    enabled: table.reportEnabled
                    pageOpacity: table.pageOpacity
                    onClicked: table.reportClicked(modelData.index)
                }
            }
        }
    }
}
