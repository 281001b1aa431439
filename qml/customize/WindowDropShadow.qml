import QtQuick 2.15
import QtGraphicalEffects 1.12

// The window frame's shadow, and only the shadow. A plain DropShadow draws
// its source again on top of the shadow; over a see-through frame that copy
// and the shadow beneath it add up to an almost opaque frame. So the shadow
// is cast by an opaque stand-in of the frame's outline and then cut away
// wherever the frame itself lies: inside the frame nothing is drawn.
//
// Sized by its host (the main window's loader covers the frame), because the
// target is usually not its parent or sibling.
Item {
    id: root

    property Item targetItem: null
    property real radiusValue: 10
    property bool shadowVisible: true

    // Room around the outline for the blur and the offset to spread into.
    readonly property int _spread: Math.ceil(radiusValue) + 2
    readonly property real _targetRadius: targetItem && targetItem.radius !== undefined ? targetItem.radius : 0
    readonly property real _targetAlpha: targetItem && targetItem.color !== undefined ? targetItem.color.a : 1

    visible: shadowVisible && targetItem !== null

    Item {
        id: outline
        anchors.fill: parent
        anchors.margins: -root._spread
        visible: false

        Rectangle {
            x: root._spread
            y: root._spread
            width: root.width
            height: root.height
            radius: root._targetRadius
            color: "black"
        }
    }

    DropShadow {
        id: shadow
        anchors.fill: outline
        source: outline
        // As dark as the frame's own shadow would be.
        color: Qt.rgba(0, 0, 0, root._targetAlpha)
        horizontalOffset: 1
        verticalOffset: 1
        samples: 10
        radius: root.radiusValue
        // The outline rarely changes, but a live page makes the window
        // render every frame; uncached, the blur and the mask ran on each
        // of them (several times the cost of the rest of a frame under
        // software GL).
        cached: true
        visible: false
        Behavior on radius {
            NumberAnimation { duration: 100 }
        }
    }

    OpacityMask {
        objectName: "shadowOnly"
        anchors.fill: outline
        source: shadow
        maskSource: outline
        invert: true
        cached: true
    }
}
