import QtQuick 2.15
import QtQuick.Controls 2.15
import GenControl.ScreenTools 1.0
import "../common"

// The list of recordings to compare with (the others of the same folder,
// newest first); a click chooses one and closes the list.
Popup {
    id: chooser

    // [{ path, name }]
    property var recordings: []
    property real pageOpacity: 1

    signal chosen(string path)

    readonly property real _w: ScreenTools.defaultFontPixelWidth

    width: 36 * _w
    height: Math.min(30 * _w, list.contentHeight + 5.6 * _w)
    padding: 0.8 * _w
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 6
        color: Theme.panelFill
        border.width: 1
        border.color: Theme.panelBorder
    }

    contentItem: Column {
        spacing: 0.5 * chooser._w
        Text {
            text: chooser.recordings.length > 0 ? qsTranslate("RecordingView", "Compare with", "选择对比记录")
                                                : qsTranslate("RecordingView", "No other recordings in this folder", "此文件夹中没有其他记录")
            color: Theme.dimText
            font.family: ScreenTools.normalFontFamily
            font.pixelSize: 13
        }
        ListView {
            id: list
            objectName: "chooserList"
            width: parent.width
            height: chooser.height - 2 * chooser.padding - 3 * chooser._w
            clip: true
            model: chooser.recordings
            delegate: Rectangle {
                objectName: "chooserRow" + index
                width: list.width
                height: 2.8 * chooser._w
                color: rowArea.containsMouse ? Theme.selectionFill : "transparent"
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 0.6 * chooser._w
                    width: parent.width - 1.2 * chooser._w
                    elide: Text.ElideMiddle
                    text: modelData.name
                    color: Theme.valueText
                    font.family: ScreenTools.normalFontFamily
                    font.pixelSize: 13
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        chooser.chosen(modelData.path)
                        chooser.close()
                    }
                }
            }
        }
    }
}
