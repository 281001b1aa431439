import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../customize"
import "../common"

// Asks before a recording is deleted: the file and its side files (note,
// session summaries) go only after "Delete" is pressed here.
Popup {
    id: dialog

    property string fileName: ""
    signal confirmed()

    function openFor(file) {
        fileName = file
        open()
    }

    modal: true
    focus: true
    padding: 16
    width: Math.min(440, parent ? parent.width - 40 : 440)
    closePolicy: Popup.CloseOnEscape
    background: Rectangle {
        color: Theme.panelFill
        border.color: Theme.accentRed
        radius: 8
    }

    contentItem: Column {
        spacing: 10

        GenLabel {
            text: qsTr("Delete this recording?", "删除此记录？")
            color: Theme.titleText
            font.pointSize: 11
            font.bold: true
        }
        GenLabel {
            objectName: "deleteFileName"
            width: parent.width
            text: dialog.fileName
            color: Theme.valueText
            font.pointSize: 9.5
            wrapMode: Text.WrapAnywhere
        }
        GenLabel {
            width: parent.width
            text: qsTr("The file, its note and its session summaries are removed. This cannot be undone.",
                       "文件及其备注和会话摘要将被删除，且无法恢复。")
            color: Theme.dimText
            font.pointSize: 9
            wrapMode: Text.Wrap
        }
        Row {
            spacing: 8
            anchors.right: parent.right
            ActionButton {
                objectName: "deleteCancelButton"
                text: qsTr("Cancel", "取消")
                onClicked: dialog.close()
            }
            ActionButton {
                objectName: "deleteConfirmButton"
                danger: true
                text: qsTr("Delete", "删除")
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
