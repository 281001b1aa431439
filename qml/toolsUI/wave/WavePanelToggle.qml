import QtQuick 2.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"

// The pill that shows or hides the control panel.
Rectangle {
    id: toggle

    property bool collapsed: false
    property real pageOpacity: 1
    signal toggled()

    readonly property real _w: ScreenTools.defaultFontPixelWidth

    width: 9.5 * _w
    height: 2.55 * _w
    radius: height / 2
    color: toggleMouse.containsMouse ? Theme.bgColor(Theme.voltage, 0.24, pageOpacity)
                                     : Qt.rgba(0.02, 0.06, 0.08, 0.42 * pageOpacity)
    border.width: 1
    border.color: Theme.bgColor(Theme.voltage, toggleMouse.containsMouse ? 0.82 : 0.42, pageOpacity)
    Behavior on color { ColorAnimation { duration: 140 } }
    Behavior on border.color { ColorAnimation { duration: 140 } }

    Row {
        anchors.centerIn: parent
        spacing: 0.65 * toggle._w
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: toggle.collapsed ? "v" : "^"
            color: Theme.voltage
            font.pixelSize: 13
            font.bold: true
        }
        Text {
            objectName: "controlPanelToggleText"
            anchors.verticalCenter: parent.verticalCenter
            text: toggle.collapsed ? qsTranslate("PoweWaveAnalysis", "Show", "显示")
                                   : qsTranslate("PoweWaveAnalysis", "Hide", "隐藏")
            color: Theme.wave.toggleText
            font.pixelSize: 12
            font.family: GenFontManager.mainFontFamily
        }
    }

    MouseArea {
        id: toggleMouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: toggle.toggled()
    }
}
