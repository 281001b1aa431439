import QtQuick 2.15
import QtQuick.Controls 2.15

Slider {
    id: control

    property alias tooltip: valueTip
    // The value tip's text is half the handle wide, but never smaller than
    // this (pixels); a page with a minimum text size passes it.
    property real minimumTipPixelSize: 0

    // As many decimals as the step has, so a 0.01 step reads "0.50", not "0.5".
    function _decimalsOf(step) {
        var text = String(step)
        var exp = text.indexOf("e-")
        var mantissa = exp >= 0 ? text.substring(0, exp) : text
        var dot = mantissa.indexOf(".")
        var decimals = dot < 0 ? 0 : mantissa.length - dot - 1
        return exp >= 0 ? decimals + parseInt(text.substring(exp + 2), 10) : decimals
    }
    function valueText(v) {
        return Number(v).toFixed(_decimalsOf(control.stepSize))
    }

    readonly property color _grooveColor: !control.enabled ? control.palette.mid
                                                           : (control.pressed ? Qt.lighter(control.palette.button, 1.1)
                                                                              : control.palette.button)

    stepSize: 0.01
    padding: 6
    spacing: 3

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitHandleWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitHandleHeight + topPadding + bottomPadding)

    background: Rectangle {
        objectName: "groove"
        x: control.leftPadding + (control.horizontal ? 0 : (control.availableWidth - width) / 2)
        y: control.topPadding + (control.horizontal ? (control.availableHeight - height) / 2 : 0)
        implicitWidth: control.horizontal ? 200 : 1
        implicitHeight: control.horizontal ? 1 : 200
        width: control.horizontal ? control.availableWidth : implicitWidth
        height: control.horizontal ? implicitHeight : control.availableHeight
        radius: width
        color: control._grooveColor
        scale: control.horizontal && control.mirrored ? -1 : 1
    }

    handle: Rectangle {
        id: handleItem
        objectName: "handle"
        x: control.leftPadding + (control.horizontal ? control.visualPosition * (control.availableWidth - width)
                                                     : (control.availableWidth - width) / 2)
        y: control.topPadding + (control.horizontal ? (control.availableHeight - height) / 2
                                                    : control.visualPosition * (control.availableHeight - height))
        implicitWidth: 15
        implicitHeight: 15
        radius: width / 2
        color: control.palette.light
        border.width: control.pressed ? width / 2 : 1
        border.color: control._grooveColor
        Behavior on border.width { SmoothedAnimation {} }

        ToolTip {
            id: valueTip
            objectName: "valueTip"
            parent: handleItem
            visible: control.pressed
            opacity: 0.8
            padding: 3
            delay: 100
            timeout: -1
            text: control.valueText(control.value)
            font.pixelSize: Math.max(handleItem.width / 2, control.minimumTipPixelSize)
            x: control.horizontal ? (handleItem.width - width) / 2 : control.spacing + handleItem.width
            y: control.horizontal ? -(control.spacing + handleItem.width) : (handleItem.height - height) / 2
            background: Rectangle {
                radius: 3
                border.width: 1
                opacity: 0.2
            }
        }
    }
}
