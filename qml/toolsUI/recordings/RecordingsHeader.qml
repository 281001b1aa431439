import QtQuick 2.15
import "../../customize"
import "../common"

// The page's head: what it lists and from where, and the refresh button.
Item {
    id: header

    property string folder: ""
    property int count: 0
    property bool scanning: false
    property real pageOpacity: 1
    signal refreshClicked()

    implicitHeight: Math.max(texts.height, refreshButton.height)

    Column {
        id: texts
        width: header.width - refreshButton.width - 12
        spacing: 2
        GenLabel {
            objectName: "recordingsTitle"
            text: qsTr("Recordings", "记录")
            color: Theme.titleText
            font.pointSize: 14
            font.bold: true
        }
        GenLabel {
            objectName: "recordingsFolder"
            width: parent.width
            text: header.folder
            color: Theme.dimText
            font.pointSize: 9
            wrapMode: Text.WrapAnywhere
        }
        GenLabel {
            objectName: "recordingsCount"
            text: header.scanning ? qsTr("Reading the folder…", "正在读取文件夹…")
                                  : qsTr("%n recording(s)", "%n 条记录", header.count)
            color: Theme.dimText
            font.pointSize: 9
        }
    }
    ActionButton {
        id: refreshButton
        objectName: "refreshButton"
        anchors.right: parent.right
        anchors.top: parent.top
        text: qsTr("Refresh", "刷新")
        pageOpacity: header.pageOpacity
        onClicked: header.refreshClicked()
    }
}
