import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../customize"
import "../common"
import "../common/format.js" as Format

// The running export's progress with its cancel button, and afterwards what
// came of it (the file written, or why not).
Rectangle {
    id: bar

    property bool running: false
    property real progress: 0
    property string statusText: ""
    property bool failed: false
    property real pageOpacity: 1
    signal cancelClicked()

    visible: running || statusText !== ""
    implicitHeight: column.height + 16
    radius: 8
    color: Theme.bgColor(Theme.panelDeep, 0.95, pageOpacity)
    border.width: 1
    border.color: failed ? Theme.warning : Theme.panelBorder

    Column {
        id: column
        x: 12
        y: 8
        width: bar.width - 24
        spacing: 6

        Row {
            visible: bar.running
            width: parent.width
            spacing: 10
            GenLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Exporting", "正在导出")
                color: Theme.titleText
                font.pointSize: 9.5
            }
            ProgressBar {
                id: progressBar
                objectName: "exportProgressBar"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(60, parent.width - 3 * 10 - x - percent.width - cancelButton.width)
                from: 0
                to: 1
                value: bar.progress
                background: Rectangle {
                    implicitHeight: 8
                    radius: 4
                    color: Theme.progressTrack
                }
                contentItem: Item {
                    implicitHeight: 8
                    Rectangle {
                        width: progressBar.visualPosition * parent.width
                        height: parent.height
                        radius: 4
                        color: Theme.progressFill
                    }
                }
            }
            GenLabel {
                id: percent
                objectName: "exportPercent"
                anchors.verticalCenter: parent.verticalCenter
                text: Format.formatMetric(bar.progress * 100, " %", 0)
                color: Theme.valueText
                font.pointSize: 9.5
            }
            ActionButton {
                id: cancelButton
                objectName: "exportCancelButton"
                text: qsTr("Cancel", "取消")
                pageOpacity: bar.pageOpacity
                onClicked: bar.cancelClicked()
            }
        }
        GenLabel {
            objectName: "exportStatus"
            visible: !bar.running && bar.statusText !== ""
            width: parent.width
            text: bar.statusText
            color: bar.failed ? Theme.warning : Theme.accentGreen
            font.pointSize: 9.5
            wrapMode: Text.WrapAnywhere
        }
    }
}
