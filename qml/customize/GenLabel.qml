import QtQuick 2.15
import QtQuick.Controls 2.15
import GenToolbox 1.0
import "." as Customize

Label {
    id: control

    property color borderColor: "transparent"

    text: ""
    color: GenToolbox.genPalette.text
    font.family: Customize.GenFontManager.mainFontFamily
    font.pointSize: 11

    // Only a frame: pages use it to outline a value without another item.
    Rectangle {
        id: rect
        objectName: "rect"
        anchors.fill: parent
        color: "transparent"
        border.color: control.borderColor
    }
}
