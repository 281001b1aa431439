import QtQuick 2.15

// Draws what it holds once into a texture and then shows that texture as a
// single quad, however many translucent layers the content blends. Under
// OpenGL on a software rasteriser (llvmpipe) every frame redraws the whole
// window, so a stack of window-sized fills costs a blend per layer per
// frame; as one texture it costs one.
//
// The texture is not live: it is drawn again only when the group's size
// changes or when one of `inputs` does (the page opacity, the full scale,
// anything else the content is drawn from). Whatever changes with the
// measurements does not belong in here. renderCount counts the redraws
// asked for, at most one per turn of the event loop.
Item {
    id: group

    default property alias content: source.data
    // Values the content is drawn from; a change of any of them redraws it.
    property var inputs: []
    property int renderCount: 0
    // A redraw is asked for and has not run yet: what is shown is about to
    // change.
    readonly property bool redrawPending: _pending
    // Off: the content is shown as it is, one layer per item (tests compare
    // the two forms). The software backend repaints only the regions that
    // changed, and a texture in the tree makes it repaint the whole window
    // instead (measured on the charge page: 1.3 ms a frame as items, 3.6 ms
    // flattened), so there the items stay as they are.
    property bool flattened: GraphicsInfo.api !== GraphicsInfo.Software

    function update() {
        if (!_pending) {
            _pending = true
            Qt.callLater(_render)
        }
    }
    property bool _pending: false
    function _render() {
        _pending = false
        if (!flattened)
            return
        texture.scheduleUpdate()
        renderCount += 1
    }

    onWidthChanged: update()
    onHeightChanged: update()
    onInputsChanged: update()
    onFlattenedChanged: update()
    Component.onCompleted: update()

    Item {
        id: source
        width: group.width
        height: group.height
    }
    ShaderEffectSource {
        id: texture
        objectName: "staticTexture"
        anchors.fill: parent
        visible: group.flattened
        sourceItem: group.flattened ? source : null
        hideSource: true
        live: false
        smooth: false
    }
}
