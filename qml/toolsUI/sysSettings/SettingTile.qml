import QtQuick 2.15
import "../common"

// One small setting of the "Other Settings" card: its caption above, its
// control or value below.
Rectangle {
    id: tile

    // The page's length unit, text scale and background opacity.
    property real unit: 8
    property real textScale: 1
    property real pageOpacity: 1
    property string caption: ""
    default property alias content: slot.data

    implicitHeight: captionText.height + slot.childrenRect.height + 1.8 * unit
    radius: 10
    color: Theme.bgColor(Theme.systemSettings.frameFill, 0.85, pageOpacity)
    border.width: 1
    border.color: Theme.systemSettings.frameBorder

    PageText {
        id: captionText
        objectName: "tileCaption"
        textScale: tile.textScale
        x: tile.unit
        y: 0.6 * tile.unit
        width: tile.width - 2 * x
        text: tile.caption
        designSize: 10
        // A caption longer than a narrow tile takes a second line rather
        // than losing its end: the setting's name is what the user reads.
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        color: Theme.systemSettings.dimText
    }

    Item {
        id: slot
        x: captionText.x
        anchors.top: captionText.bottom
        anchors.topMargin: 0.4 * tile.unit
        width: captionText.width
        height: childrenRect.height
    }
}
