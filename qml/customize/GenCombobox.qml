import QtQuick 2.15
import QtQuick.Controls 2.15
import GenToolbox 1.0
import "." as Customize

ComboBox {
    id: control

    readonly property var _palette: GenToolbox.genPalette

    // The text of one model entry: a field of an object (array models carry
    // the object as modelData, item models expose the role), or the entry
    // itself for a plain list of strings.
    function _entryText(modelData, model) {
        if (!control.textRole)
            return modelData
        if (Array.isArray(control.model))
            return modelData[control.textRole]
        return model[control.textRole]
    }

    font.family: Customize.GenFontManager.mainFontFamily
    font.pointSize: 10

    FontMetrics {
        id: _metrics
        font: control.font
    }

    delegate: ItemDelegate {
        objectName: "comboDelegate" + index
        width: control.width
        height: Math.round(1.5 * _metrics.height)
        highlighted: control.highlightedIndex === index
        contentItem: Text {
            objectName: "delegateText"
            text: control._entryText(modelData, model)
            color: control.currentIndex === index ? control._palette.buttonHighlightText : control._palette.buttonText
            font: control.font
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: control.currentIndex === index ? control._palette.buttonHighlight : control._palette.button
        }
    }

    indicator: Canvas {
        id: canvas
        objectName: "indicator"
        x: control.width - width - control.rightPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 12
        height: 8
        contextType: "2d"

        Connections {
            target: control
            function onPressedChanged() { canvas.requestPaint() }
        }

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.moveTo(0, 0)
            ctx.lineTo(width, 0)
            ctx.lineTo(width / 2, height)
            ctx.closePath()
            ctx.fillStyle = control.pressed ? "#ccc" : "#ddd"
            ctx.fill()
        }
    }

    contentItem: Text {
        objectName: "displayText"
        leftPadding: 10
        rightPadding: control.indicator.width + control.spacing
        text: control.displayText
        font: control.font
        color: control._palette.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 40
        radius: 2
        color: control._palette.window
        border.color: "#999"
        border.width: control.enabled ? 1 : 0
    }

    popup: Popup {
        objectName: "popup"
        y: control.height - 1
        width: control.width
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 1
        topMargin: 6
        bottomMargin: 6

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            radius: 2
            color: control._palette.window
        }
    }
}
