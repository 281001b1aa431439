import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../customize"
import "../common"

// A small text button of the recordings page: as wide as its text needs,
// outlined in the page's accent, filled while hovered or pressed. A
// "danger" button (delete) is outlined in the warning red.
Button {
    id: button

    property bool danger: false
    property real pageOpacity: 1
    readonly property color _edge: danger ? Theme.accentRed : Theme.accent
    readonly property bool _lit: enabled && (hovered || pressed)

    padding: 6
    leftPadding: 12
    rightPadding: 12
    font.family: GenFontManager.mainFontFamily
    font.pointSize: 10
    hoverEnabled: true

    contentItem: Text {
        objectName: "label"
        text: button.text
        font: button.font
        color: button._lit ? Theme.textOnAccent : button._edge
        opacity: button.enabled ? 1 : 0.4
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 28
        radius: 6
        color: button._lit ? button._edge : Theme.bgColor(Theme.panelDeep, 0.8, button.pageOpacity)
        border.width: 1
        border.color: button._edge
        opacity: button.enabled ? 1 : 0.4
    }
}
