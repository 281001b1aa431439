import QtQuick 2.15
import GenControl.WindowShadow 1.0

// The window frame's shadow, and only the shadow: a blurred outline of the
// frame, offset one pixel right and down, with the frame itself cut away, so
// a see-through frame does not darken over its own shadow.
//
// It is a nine-patch made once per radius (WindowShadow), not a live blur:
// a live page makes the window render every frame, and a blur and a mask
// over the whole window cost more than the rest of such a frame and draw
// nothing under the software scene graph.
//
// Sized by its host (the main window's loader covers the frame), because the
// target is usually not its parent or sibling.
Item {
    id: root

    property Item targetItem: null
    property real radiusValue: 10
    property bool shadowVisible: true

    // The blur radius follows radiusValue over 100 ms; the patch is taken
    // for whole pixels, so that animation makes a handful of images at most.
    property real _blur: radiusValue
    Behavior on _blur {
        NumberAnimation { duration: 100 }
    }
    readonly property real _targetRadius: targetItem && targetItem.radius !== undefined ? targetItem.radius : 0
    readonly property real _targetAlpha: targetItem && targetItem.color !== undefined ? targetItem.color.a : 1
    readonly property var _patch: WindowShadow.ninePatch(Math.round(_blur), Math.round(_targetRadius))

    // The image decodes off the GUI thread; true once it can be drawn.
    readonly property bool ready: shadowImage.status === Image.Ready

    visible: shadowVisible && targetItem !== null

    BorderImage {
        id: shadowImage
        objectName: "shadowOnly"
        anchors.fill: parent
        anchors.margins: -root._patch.pad
        source: root._patch.source
        border.left: root._patch.border
        border.right: root._patch.border
        border.top: root._patch.border
        border.bottom: root._patch.border
        horizontalTileMode: BorderImage.Stretch
        verticalTileMode: BorderImage.Stretch
        // As dark as the frame's own shadow would be.
        opacity: root._targetAlpha
        smooth: false
        cache: true
    }
}
