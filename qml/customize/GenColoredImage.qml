import QtQuick 2.15
import QtGraphicalEffects 1.12

// An icon drawn in one colour: the image only provides the shape (alpha),
// the overlay paints it, so one SVG serves every theme and state.
Item {
    id: root

    property color color: "white"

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
    property alias source: image.source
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
        visible: false
    }

    ColorOverlay {
        objectName: "overlay"
        anchors.fill: image
        source: image
        color: root.color
    }
}
