import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../common"

// The five function buttons, voltage to buzzer.
Rectangle {
    id: bar
    // The page's background opacity: every fill follows it.
    property real pageOpacity: 1
    // The function the instrument shows (1...5; 0 none) and the buttons'
    // names, indexed by function.
    property int activeMode: 0
    property var modeTexts: []
    signal modeChosen(int mode)

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _op: pageOpacity

    radius: 14
    color: Qt.rgba(0, 0, 0, 0.18 * _op)
    border.width: 1
    border.color: Qt.rgba(0.2, 0.91, 0.76, 0.16 * _op)

    RowLayout {
        anchors.fill: parent
        anchors.margins: 1 * bar._w
        spacing: 0.9 * bar._w

        // Five buttons written out rather than repeated: the page is loaded
        // inside the main window's own repeater, whose index and modelData
        // a delegate here would see instead of its own.
        ModeButton {
            objectName: "modeButton1"
            mode: 1
            active: bar.activeMode === 1
            label: bar.modeTexts[1] || ""
            pageOpacity: bar.pageOpacity
            onChosen: bar.modeChosen(mode)
        }
        ModeButton {
            objectName: "modeButton2"
            mode: 2
            active: bar.activeMode === 2
            label: bar.modeTexts[2] || ""
            pageOpacity: bar.pageOpacity
            onChosen: bar.modeChosen(mode)
        }
        ModeButton {
            objectName: "modeButton3"
            mode: 3
            active: bar.activeMode === 3
            label: bar.modeTexts[3] || ""
            pageOpacity: bar.pageOpacity
            onChosen: bar.modeChosen(mode)
        }
        ModeButton {
            objectName: "modeButton4"
            mode: 4
            active: bar.activeMode === 4
            label: bar.modeTexts[4] || ""
            pageOpacity: bar.pageOpacity
            onChosen: bar.modeChosen(mode)
        }
        ModeButton {
            objectName: "modeButton5"
            mode: 5
            active: bar.activeMode === 5
            label: bar.modeTexts[5] || ""
            pageOpacity: bar.pageOpacity
            onChosen: bar.modeChosen(mode)
        }
    }
}
