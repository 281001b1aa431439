import QtQuick 2.15
import QtQuick.Controls 2.15
import GenToolbox 1.0

Button {
    id: control

    property bool primary: false
    property real minWidth: 120
    property real minHeight: 40

    readonly property bool _highlighted: control.pressed || control.hovered || control.checked
    readonly property var _palette: GenToolbox.genPalette

    text: qsTr("Button", "按钮")
    font.family: GenToolbox.screenTool.normalFontFamily()
    font.pointSize: 10

    contentItem: Text {
        objectName: "label"
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control._highlighted ? control._palette.buttonHighlightText
                                    : (control.primary ? control._palette.primaryButtonText : control._palette.buttonText2)
        opacity: control.enabled ? 1 : 0.3
    }

    background: Rectangle {
        objectName: "background"
        implicitWidth: control.minWidth
        implicitHeight: control.minHeight
        radius: 8
        border.width: 0
        border.color: control._palette.buttonText2
        color: control._highlighted ? control._palette.buttonHighlight
                                    : (control.primary ? control._palette.primaryButton : control._palette.button2)
        opacity: control.enabled ? 1 : 0.3
    }
}
