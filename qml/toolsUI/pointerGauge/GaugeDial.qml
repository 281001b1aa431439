import QtQuick 2.15
import "gauge.js" as Gauge
import "dialPainter.js" as Painter
import "../common"

// The analogue dial. What never moves between measurements (bezel, face,
// scale arc, ticks, labels, hub) sits on canvases of its own that repaint
// only when the size, the full scale, the font or the page opacity changes.
// The read-out is two Text items, so a new value costs a text layout and no
// painting; the needle is two scene items turned about the centre, which
// costs no painting at all. Only the glow (a canvas over the arc's reach)
// repaints, and only when the glow moves. A canvas paints at most once per
// frame however many requests arrive.
//
// With staticLayersCached false every paint draws all layers on one canvas,
// as a single-canvas dial would; the benchmark compares the two forms.
Item {
    id: dial

    property real currentValue: 0
    // The current the read-out names: the latest measurement, which the
    // needle may still be on its way to.
    property real readoutValue: currentValue
    // The reading is beyond the range's full scale: the read-out warns.
    property bool overRange: false
    property real glowValue: 0
    property real rangeMaxValue: 8
    property real pageOpacity: 1
    property string fontFamily: ""
    property real unit: 8
    property bool staticLayersCached: true
    // While the window is being drag-resized the layers keep the size they
    // were painted at and are stretched to the live size; they repaint once
    // when the drag ends instead of on every step of it.
    property bool holdSize: false

    property real _paintWidth: width
    property real _paintHeight: height
    onHoldSizeChanged: {
        if (holdSize) {
            _paintWidth = width
            _paintHeight = height
        } else {
            _paintWidth = Qt.binding(function () { return dial.width })
            _paintHeight = Qt.binding(function () { return dial.height })
        }
    }

    readonly property var geometry: Gauge.geometry(_paintWidth, _paintHeight)
    // The scale and the glow are thin rings: drawn as the cells they cross,
    // not as dial-sized textures that blend every pixel of their box.
    readonly property var _scaleCells: Gauge.scaleCells(geometry)
    readonly property var _glowCells: Gauge.glowCells(geometry)
    readonly property real _glowReach: Gauge.glowReachAngle(geometry)
    // The glow as its cells show it; a new glow repaints only the cells
    // between the two ends.
    property real _glowPainted: 0
    readonly property var _readoutBox: Gauge.readoutBox(geometry, unit)
    readonly property real needleRatio: Gauge.ratioFor(currentValue, rangeMaxValue)
    readonly property real glowRatio: Gauge.ratioFor(glowValue, rangeMaxValue)
    readonly property string valueText: Gauge.displayValue(readoutValue, rangeMaxValue)
    // How far from the centre the needle and the glow reach, for the page's
    // rule that only a change of a pixel or more is animated.
    readonly property real needleReach: Gauge.needleReach(geometry)
    readonly property real glowReach: Gauge.glowReach(geometry)
    readonly property string unitText: Gauge.displayUnit(rangeMaxValue)
    readonly property var _style: ({ fontFamily: fontFamily, unit: unit })

    function css(red, green, blue, opacity) {
        return Gauge.cssRgba(red, green, blue, opacity, pageOpacity)
    }

    // Repaints every layer (the page asks for this on a range change).
    function requestPaint() {
        if (!staticLayersCached) {
            fullLayer.requestPaint()
            return
        }
        baseLayer.requestPaint()
        _glowPainted = glowRatio
        glowLayer.requestPaint()
        scaleLayer.requestPaint()
        hubLayer.requestPaint()
    }

    onPageOpacityChanged: staticLayersCached ? baseLayer.requestPaint() : fullLayer.requestPaint()
    onFontFamilyChanged: requestPaint()
    onUnitChanged: requestPaint()
    onRangeMaxValueChanged: {
        if (staticLayersCached) {
            scaleLayer.requestPaint()
            _glowPainted = glowRatio
            glowLayer.requestPaint()
        } else {
            fullLayer.requestPaint()
        }
    }
    onValueTextChanged: if (!staticLayersCached) fullLayer.requestPaint()
    onCurrentValueChanged: if (!staticLayersCached) fullLayer.requestPaint()
    onGlowRatioChanged: {
        if (!staticLayersCached) {
            fullLayer.requestPaint()
            return
        }
        var from = _glowPainted
        var to = glowRatio
        _glowPainted = to
        glowLayer.requestPaintWhere(function (cell) { return Gauge.cellTouched(cell, from, to, dial._glowReach) })
    }
    onStaticLayersCachedChanged: requestPaint()

    Item {
        id: content
        width: dial._paintWidth
        height: dial._paintHeight
        transform: Scale {
            xScale: content.width > 0 ? dial.width / content.width : 1
            yScale: content.height > 0 ? dial.height / content.height : 1
        }

        DialLayer {
            id: baseLayer
            objectName: "dialBaseLayer"
            anchors.fill: parent
            visible: dial.staticLayersCached
            painter: function (ctx) { Painter.drawBase(ctx, dial.geometry, dial.css) }
        }
        RingLayer {
            id: glowLayer
            objectName: "dialGlowLayer"
            visible: dial.staticLayersCached
            cells: dial._glowCells
            shown: function (cell) { return Gauge.cellLit(cell, dial.glowRatio, dial._glowReach) }
            painter: function (ctx, cell) { Painter.drawGlow(ctx, dial.geometry, dial.glowRatio, cell) }
        }
        RingLayer {
            id: scaleLayer
            objectName: "dialScaleLayer"
            visible: dial.staticLayersCached
            cells: dial._scaleCells
            painter: function (ctx, cell) { Painter.drawScale(ctx, dial.geometry, dial.rangeMaxValue, dial._style, cell) }
        }
        // The read-out: value and unit centred on the dial's axis. The canvas
        // form draws them on the "middle" baseline, half an x-height above
        // the alphabetic one; the texts are placed by their baselines to match.
        Item {
            id: readout
            objectName: "dialReadout"
            visible: dial.staticLayersCached
            x: dial.geometry.cx
            y: dial._readoutBox.by
            Text {
                id: readoutValueText
                objectName: "dialReadoutValue"
                x: -width / 2
                y: 0.46 * dial._readoutBox.bh + valueMetrics.xHeight / 2 - baselineOffset
                text: dial.valueText
                color: dial.overRange ? Theme.warning : Theme.gaugeReadout
                font.family: dial.fontFamily
                font.pixelSize: 44
                font.bold: true
            }
            FontMetrics { id: valueMetrics; font: readoutValueText.font }
            FontMetrics { id: unitMetrics; font: readoutUnitText.font }
            Text {
                id: readoutUnitText
                objectName: "dialReadoutUnit"
                x: -width / 2
                y: 0.98 * dial._readoutBox.bh + unitMetrics.xHeight / 2 - baselineOffset
                text: dial.unitText
                color: dial.overRange ? Theme.warning : Theme.gaugeReadoutUnit
                font.family: dial.fontFamily
                font.pixelSize: 18
            }
        }

        // The needle: a red line from 24 px behind the centre to R - 18 with
        // round ends, and over it a translucent line from the centre to the tip.
        Item {
            id: needle
            objectName: "dialNeedle"
            visible: dial.staticLayersCached
            x: dial.geometry.cx
            y: dial.geometry.cy
            transformOrigin: Item.TopLeft
            rotation: Gauge.angleFor(dial.needleRatio) * 180 / Math.PI
            readonly property real length: Math.max(0, dial.geometry.r - 18)

            // Drawn ten times larger and scaled down: the software scene
            // graph keeps a rectangle's size in whole units of its own
            // coordinates, which would round 2.2 px and 4.5 px lines to
            // whole pixels and thicken the needle there.
            Rectangle {
                x: -24 - needle._squareCap
                y: -1.1
                width: (needle.length + 24 + 2 * needle._squareCap) * needle._fine
                height: 2.2 * needle._fine
                scale: 1 / needle._fine
                transformOrigin: Item.TopLeft
                antialiasing: true
                color: Theme.gaugeNeedle
            }
            Rectangle {
                x: 0
                y: -2.25
                width: needle.length * needle._fine
                height: 4.5 * needle._fine
                scale: 1 / needle._fine
                transformOrigin: Item.TopLeft
                antialiasing: true
                color: Qt.rgba(1, 38 / 255, 56 / 255, 0.34)
            }
            readonly property real _fine: 10
            // The red line's round ends. The software scene graph draws a
            // turned rounded rectangle from a whole-pixel image, which puts
            // a dot this small up to a pixel off; there the line is made
            // longer by about as much ink as the round ends hold instead.
            readonly property bool _roundCaps: GraphicsInfo.api !== GraphicsInfo.Software
            readonly property real _squareCap: _roundCaps ? 0 : 0.9
            Repeater {
                model: needle._roundCaps ? [-24, needle.length] : []
                Rectangle {
                    x: modelData - 1.1
                    y: -1.1
                    width: 2.2
                    height: 2.2
                    radius: 1.1
                    antialiasing: true
                    color: Theme.gaugeNeedle
                }
            }
        }

        DialLayer {
            id: hubLayer
            objectName: "dialHubLayer"
            visible: dial.staticLayersCached
            x: Math.floor(dial.geometry.cx - 16)
            y: Math.floor(dial.geometry.cy - 16)
            width: 33
            height: 33
            painter: function (ctx) { Painter.drawHub(ctx, dial.geometry) }
        }
        DialLayer {
            id: fullLayer
            objectName: "dialFullLayer"
            anchors.fill: parent
            visible: !dial.staticLayersCached
            painter: dial.staticLayersCached ? null : function (ctx) {
                Painter.drawAll(ctx, dial.geometry, {
                    css: dial.css,
                    glowRatio: dial.glowRatio,
                    ratio: dial.needleRatio,
                    rangeMax: dial.rangeMaxValue,
                    valueText: dial.valueText,
                    unitText: dial.unitText,
                    style: dial._style
                })
            }
        }
    }
}
