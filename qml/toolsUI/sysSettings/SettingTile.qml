import QtQuick 2.15
import "../common"

// One small setting of the "Other Settings" card: its caption above, its
// control or value below.
Rectangle {
    id: tile

    property var page: null
    property string caption: ""
    default property alias content: slot.data

    implicitHeight: captionText.height + slot.childrenRect.height + (page ? 1.8 * page.unit : 14)
    radius: 10
    color: page ? page.bgColor(page.frameColor, 0.85) : Theme.systemSettings.frameFill
    border.width: 1
    border.color: page ? page.frameBorderColor : Theme.systemSettings.frameBorder

    PageText {
        id: captionText
        objectName: "tileCaption"
        page: tile.page
        x: tile.page ? tile.page.unit : 8
        y: tile.page ? 0.6 * tile.page.unit : 5
        width: tile.width - 2 * x
        text: tile.caption
        designSize: 10
        color: tile.page ? tile.page.dimTextColor : Theme.systemSettings.dimText
    }

    Item {
        id: slot
        x: captionText.x
        anchors.top: captionText.bottom
        anchors.topMargin: tile.page ? 0.4 * tile.page.unit : 3
        width: captionText.width
        height: childrenRect.height
    }
}
