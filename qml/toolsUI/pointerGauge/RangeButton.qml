import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../customize" as Customize
import "../common"

// One option of the range bar.
AbstractButton {
    id: rangeButton

    property bool selected: false
    // Suggested while the reading is beyond the selected range.
    property bool hinted: false
    property real pageOpacity: 1
    property color valueColor: Theme.valueText
    property color accentCyan: Theme.accent

    hoverEnabled: true
    padding: 0

    contentItem: Text {
        text: rangeButton.text
        font.family: Customize.GenFontManager.mainFontFamily
        font.pointSize: 10.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: rangeButton.selected ? Theme.textOnAccent : (rangeButton.hovered ? rangeButton.valueColor : Theme.rangeText)
    }

    background: Rectangle {
        objectName: "rangeButtonBackground"
        radius: 8
        color: rangeButton.selected
               ? Qt.rgba(rangeButton.accentCyan.r, rangeButton.accentCyan.g, rangeButton.accentCyan.b,
                         Math.max(0.42, rangeButton.pageOpacity))
               : (rangeButton.hovered ? Qt.rgba(0.18, 0.85, 0.78, 0.16 * rangeButton.pageOpacity)
                                      : Qt.rgba(0.02, 0.06, 0.08, 0.36 * rangeButton.pageOpacity))
        border.width: rangeButton.selected ? 0 : (rangeButton.hinted ? 2 : 1)
        border.color: rangeButton.hinted ? Theme.warning
                                         : (rangeButton.hovered ? Qt.rgba(0.22, 0.88, 0.82, 0.42) : Qt.rgba(0.7, 0.84, 0.9, 0.12))

        Rectangle {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: parent.radius / 2
            anchors.rightMargin: parent.radius / 2
            height: 1
            color: Qt.rgba(1, 1, 1, rangeButton.selected ? 0.35 : 0.06)
        }
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: parent.radius / 2
            anchors.rightMargin: parent.radius / 2
            height: rangeButton.selected ? 2 : 0
            visible: height > 0
            color: Theme.rangeMarker
        }
    }
}
