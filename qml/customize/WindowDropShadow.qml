import QtQuick 2.15
import QtGraphicalEffects 1.12

// Sized by its host (the main window's loader covers the frame), because the
// target is usually not its parent or sibling.
DropShadow {
    id: root

    property Item targetItem: null
    property real radiusValue: 10
    property bool shadowVisible: true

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
