import QtQuick 2.15
import "../../customize"
import "../common"
import "../common/format.js" as Format
import "recordings.js" as Rules

// One recording of the list: its name (the user's note, else the file's),
// when it started, how long it ran, its size and gaps, its charge sessions,
// and the actions on it. The card only says what the user asked for; the
// page does it.
Rectangle {
    id: card

    property string title: ""
    property string fileName: ""
    property bool hasNote: false
    property real startMs: 0
    property real durationMs: 0
    property real sizeBytes: 0
    property int gaps: 0
    property real rows: 0
    property string errorText: ""
    // Being recorded now: shown, but it can be neither deleted nor exported yet.
    property bool active: false
    // An export runs (of this or another recording): no second one.
    property bool exportBusy: false
    property var sessions: []
    property real pageOpacity: 1
    // Where other actions on the recording go, after the page's own.
    default property alias extraActions: actionFlow.data

    signal renameClicked()
    signal deleteClicked()
    signal revealClicked()
    signal exportClicked(string format)

    // The one action that destroys stays at the end of the row, after the
    // actions added to the card from outside.
    Component.onCompleted: {
        deleteButton.parent = null
        deleteButton.parent = actionFlow
    }
    // A report of one charge session (its index, from 1).
    signal sessionReportClicked(int session)

    implicitHeight: content.height + 20
    radius: 8
    color: Theme.bgColor(Theme.panelFill, 0.92, pageOpacity)
    border.width: 1
    border.color: active ? Theme.recordingDot : Theme.panelBorder

    component Fact: Row {
        property alias label: factLabel.text
        property alias value: factValue.text
        property string valueName: ""
        spacing: 5
        // The gap to the next fact (the flow's spacing is the one between lines).
        rightPadding: 12
        GenLabel {
            id: factLabel
            color: Theme.dimText
            font.pointSize: 9.5
        }
        GenLabel {
            id: factValue
            objectName: parent.valueName
            color: Theme.valueText
            font.pointSize: 9.5
        }
    }

    Column {
        id: content
        x: 12
        y: 10
        width: card.width - 24
        spacing: 8

        GenLabel {
            objectName: "recordingTitle"
            width: parent.width
            text: card.title
            color: Theme.titleText
            font.pointSize: 11.5
            font.bold: true
            wrapMode: Text.WrapAnywhere
        }
        GenLabel {
            objectName: "recordingFileName"
            visible: card.hasNote
            width: parent.width
            text: card.fileName
            color: Theme.dimText
            font.pointSize: 9
            wrapMode: Text.WrapAnywhere
        }
        Flow {
            width: parent.width
            spacing: 4
            GenLabel {
                objectName: "recordingActive"
                visible: card.active
                text: qsTr("Recording now", "正在记录")
                color: Theme.recordingDot
                font.pointSize: 9.5
                font.bold: true
                rightPadding: 12
            }
            Fact { label: qsTr("Started", "开始时间"); value: Rules.startText(card.startMs); valueName: "recordingStart" }
            Fact { label: qsTr("Length", "时长"); value: Rules.durationText(card.durationMs); valueName: "recordingDuration" }
            Fact { label: qsTr("Size", "大小"); value: Rules.sizeText(card.sizeBytes); valueName: "recordingSize" }
            Fact { label: qsTr("Rows", "行数"); value: Format.formatMetric(card.rows, "", 0); valueName: "recordingRows" }
            Fact { label: qsTr("Gaps", "中断"); value: Format.formatMetric(card.gaps, "", 0); valueName: "recordingGaps" }
        }
        GenLabel {
            objectName: "recordingError"
            visible: card.errorText !== ""
            width: parent.width
            text: card.errorText
            color: Theme.warning
            font.pointSize: 9
            wrapMode: Text.WrapAnywhere
        }
        SessionTable {
            objectName: "sessionTable"
            width: parent.width
            sessions: card.sessions
            pageOpacity: card.pageOpacity
            reportEnabled: !card.active
            onReportClicked: card.sessionReportClicked(session)
        }
        Flow {
            id: actionFlow
            objectName: "recordingActions"
            width: parent.width
            spacing: 8

            ActionButton {
                objectName: "renameButton"
                text: qsTr("Rename", "重命名")
                pageOpacity: card.pageOpacity
                onClicked: card.renameClicked()
            }
            ActionButton {
                objectName: "revealButton"
                text: qsTr("Show in folder", "在文件夹中显示")
                pageOpacity: card.pageOpacity
                onClicked: card.revealClicked()
            }
            ActionButton {
                objectName: "exportCsvButton"
                text: qsTr("Export CSV", "导出 CSV")
                enabled: !card.active && !card.exportBusy
                pageOpacity: card.pageOpacity
                onClicked: card.exportClicked("csv")
            }
            ActionButton {
                objectName: "exportJsonlButton"
                text: qsTr("Export JSON Lines", "导出 JSON Lines")
                enabled: !card.active && !card.exportBusy
                pageOpacity: card.pageOpacity
                onClicked: card.exportClicked("jsonl")
            }
            ActionButton {
                objectName: "exportSrButton"
                text: qsTr("Export sigrok (.sr)", "导出 sigrok (.sr)")
                enabled: !card.active && !card.exportBusy
                pageOpacity: card.pageOpacity
                onClicked: card.exportClicked("sr")
            }
            ActionButton {
                id: deleteButton
                objectName: "deleteButton"
                danger: true
                text: qsTr("Delete", "删除")
                enabled: !card.active
                pageOpacity: card.pageOpacity
                onClicked: card.deleteClicked()
            }
        }
    }
}
