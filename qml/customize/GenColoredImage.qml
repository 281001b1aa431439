import QtQuick 2.15
import GenControl.IconTint 1.0

// An icon drawn in one colour: the image file only provides the shape
// (alpha) and the colour is painted into the texture when it is made, so one
// SVG serves every theme and state, and the icon draws under every scene
// graph backend.
Item {
    id: root

    property color color: "white"
    property url source: ""

    property alias asynchronous: image.asynchronous
    property alias cache: image.cache
    property alias fillMode: image.fillMode
    property alias horizontalAlignment: image.horizontalAlignment
    property alias mirror: image.mirror
    property alias paintedHeight: image.paintedHeight
    property alias paintedWidth: image.paintedWidth
    property alias progress: image.progress
    property alias smooth: image.smooth
    property alias mipmap: image.mipmap
    property alias sourceSize: image.sourceSize
    property alias status: image.status
    property alias verticalAlignment: image.verticalAlignment

    Image {
        id: image
        objectName: "image"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        smooth: true
        // The texture is made at the display size (sourceSize), so mipmaps would
        // never be sampled; generating them cost the first frame about 400 ms.
        mipmap: false
        antialiasing: true
        sourceSize.height: root.height
        source: IconTint.source(root.source, root.color)
    }
}
