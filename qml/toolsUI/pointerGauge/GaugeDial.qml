import QtQuick 2.15
import "gauge.js" as Gauge
import "dialPainter.js" as Painter

// The analogue dial. What never moves between measurements (bezel, face,
// scale arc, ticks, labels, hub) sits on layers of its own that repaint only
// when the size, the full scale, the font or the page opacity changes; per
// frame only the glow layer and the read-out/needle layer repaint, and a
// canvas paints at most once per frame however many requests arrive.
//
// With staticLayersCached false every paint draws all layers on one canvas,
// as a single-canvas dial would; the benchmark compares the two forms.
Item {
    id: dial

    property real currentValue: 0
    property real glowValue: 0
    property real rangeMaxValue: 8
    property real pageOpacity: 1
    property string fontFamily: ""
    property real unit: 8
    property bool staticLayersCached: true

    readonly property var geometry: Gauge.geometry(width, height)
    readonly property real needleRatio: Gauge.ratioFor(currentValue, rangeMaxValue)
    readonly property real glowRatio: Gauge.ratioFor(glowValue, rangeMaxValue)
    readonly property string valueText: Gauge.displayValue(currentValue, rangeMaxValue)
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
        glowLayer.requestPaint()
        scaleLayer.requestPaint()
        pointerLayer.requestPaint()
        hubLayer.requestPaint()
    }

    // Repaints what moves with the measurements: glow, read-out and needle.
    function requestFrame() {
        if (staticLayersCached) {
            glowLayer.requestPaint()
            pointerLayer.requestPaint()
        } else {
            fullLayer.requestPaint()
        }
    }

    function _requestStatic() {
        if (staticLayersCached) {
            baseLayer.requestPaint()
            scaleLayer.requestPaint()
            hubLayer.requestPaint()
            pointerLayer.requestPaint() // the read-out's box follows the size
            glowLayer.requestPaint()
        } else {
            fullLayer.requestPaint()
        }
    }

    onPageOpacityChanged: _requestStatic()
    onFontFamilyChanged: _requestStatic()
    onUnitChanged: _requestStatic()
    onRangeMaxValueChanged: {
        if (staticLayersCached) {
            scaleLayer.requestPaint()
            glowLayer.requestPaint()
            pointerLayer.requestPaint()
        } else {
            fullLayer.requestPaint()
        }
    }
    onCurrentValueChanged: (staticLayersCached ? pointerLayer : fullLayer).requestPaint()
    onGlowValueChanged: (staticLayersCached ? glowLayer : fullLayer).requestPaint()
    onStaticLayersCachedChanged: requestPaint()

    DialLayer {
        id: baseLayer
        objectName: "dialBaseLayer"
        visible: dial.staticLayersCached
        painter: function (ctx) { Painter.drawBase(ctx, dial.geometry, dial.css) }
    }
    DialLayer {
        id: glowLayer
        objectName: "dialGlowLayer"
        visible: dial.staticLayersCached
        painter: function (ctx) { Painter.drawGlow(ctx, dial.geometry, dial.glowRatio) }
    }
    DialLayer {
        id: scaleLayer
        objectName: "dialScaleLayer"
        visible: dial.staticLayersCached
        painter: function (ctx) { Painter.drawScale(ctx, dial.geometry, dial.rangeMaxValue, dial._style) }
    }
    DialLayer {
        id: pointerLayer
        objectName: "dialPointerLayer"
        visible: dial.staticLayersCached
        painter: function (ctx) {
            Painter.drawPointer(ctx, dial.geometry, dial.needleRatio, dial.valueText, dial.unitText, dial._style)
        }
    }
    DialLayer {
        id: hubLayer
        objectName: "dialHubLayer"
        visible: dial.staticLayersCached
        painter: function (ctx) { Painter.drawHub(ctx, dial.geometry) }
    }
    DialLayer {
        id: fullLayer
        objectName: "dialFullLayer"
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
