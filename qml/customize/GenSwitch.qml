import QtQuick 2.15
import "../toolsUI/common"

Rectangle {
    id: root

    property bool checked: false
    property real backgroundOpacity: 1
    property real switchWidth: 50
    property real switchHeight: 24

    // Only user clicks emit this; a page that sets `checked` from its own
    // state must not hear its own change back.
    signal toggled(bool checked)

    readonly property real _alpha: Math.max(0, Math.min(1, backgroundOpacity))

    width: switchWidth
    height: switchHeight
    radius: height / 2
    color: Qt.rgba(0.27, 0.27, 0.27, _alpha)
    border.width: 1
    border.color: checked ? Qt.rgba(0.2, 0.91, 0.76, _alpha) : Qt.rgba(0.5, 0.5, 0.5, _alpha)

    Rectangle {
        id: thumb
        objectName: "thumb"
        width: root.switchHeight - 4
        height: width
        radius: width / 2
        anchors.verticalCenter: parent.verticalCenter
        color: root.checked ? Theme.switchOn : "gray"
        x: root.checked ? root.width - width - 2 : 2
        Behavior on x {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
    }

    MouseArea {
        objectName: "clickArea"
        anchors.fill: parent
        onClicked: {
            root.checked = !root.checked
            root.toggled(root.checked)
        }
    }
}
