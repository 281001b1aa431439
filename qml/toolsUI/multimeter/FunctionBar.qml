import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0

// The five function buttons, voltage to buzzer.
Rectangle {
    id: bar
    property var page

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _op: page.pageBackgroundOpacity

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
            page: bar.page
            mode: 1
        }
        ModeButton {
            objectName: "modeButton2"
            page: bar.page
            mode: 2
        }
        ModeButton {
            objectName: "modeButton3"
            page: bar.page
            mode: 3
        }
        ModeButton {
            objectName: "modeButton4"
            page: bar.page
            mode: 4
        }
        ModeButton {
            objectName: "modeButton5"
            page: bar.page
            mode: 5
        }
    }
}
