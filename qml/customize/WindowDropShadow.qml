import QtQuick 2.15
import QtGraphicalEffects 1.12

DropShadow {
    id: root

    property Item targetItem: null
    property real radiusValue: 10
    property bool shadowVisible: true

    anchors.fill: targetItem ? targetItem : undefined
    source: targetItem
    color: "black"
    horizontalOffset: 1
    verticalOffset: 1
    samples: 10
    radius: radiusValue
    visible: shadowVisible && targetItem !== null
    Behavior on radius {
        NumberAnimation { duration: 100 }
    }
}
