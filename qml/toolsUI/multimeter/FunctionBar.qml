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

        Repeater {
            model: [1, 2, 3, 4, 5]
            ModeButton {
                objectName: "modeButton" + modelData
                page: bar.page
                mode: modelData
                active: bar.page.effectiveGaugeMode() === modelData
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1 // equal shares of the row
                onClicked: bar.page.selectGaugeMode(mode)
            }
        }
    }
}
