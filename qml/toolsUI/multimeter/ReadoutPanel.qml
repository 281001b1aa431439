import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "multimeterLogic.js" as Logic
import "../common"

// The read-out: the function, the connection state and the reading itself.
Rectangle {
    id: panel
    // The page's background opacity: every fill follows it.
    property real pageOpacity: 1

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _op: pageOpacity
    // What the instrument shows: its function, whether it is connected, and
    // the reading as number and unit texts.
    property string modeText: ""
    property bool connected: false
    property string valueText: ""
    property string unitText: ""
    readonly property bool _noReading: valueText === Logic.noReadingText

    radius: 1.2 * _w
    border.width: 1
    border.color: Theme.bgColor(Theme.panelBorder, 1, panel._op)
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.bgColor(Qt.rgba(0.11, 0.16, 0.2, 1), 1, panel._op) }
        GradientStop { position: 0.55; color: Theme.bgColor(Qt.rgba(0.08, 0.12, 0.16, 1), 1, panel._op) }
        GradientStop { position: 1; color: Theme.bgColor(Theme.panelFill, 1, panel._op) }
    }

    Rectangle {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: panel.radius
        anchors.rightMargin: panel.radius
        height: 1
        color: Qt.rgba(0.2, 0.91, 0.76, 0.3 * panel._op)
    }
    Rectangle {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 0.32 * parent.height
        radius: panel.radius
        color: Qt.rgba(1, 1, 1, 0.035 * panel._op)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 1.6 * panel._w
        spacing: 0.8 * panel._w

        Text {
            id: modeLabelText
            objectName: "modeLabelText"
            text: panel.modeText
            color: Theme.valueText
            font.family: GenFontManager.mainFontFamily
            font.pointSize: 16
        }

        Row {
            id: connectionRow
            spacing: 8
            Rectangle {
                id: connectionDot
                objectName: "connectionDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                radius: 5
                color: panel.connected ? Theme.accentGreen : Theme.idleText
            }
            Text {
                objectName: "connectionText"
                anchors.verticalCenter: parent.verticalCenter
                text: panel.connected ? qsTranslate("MultimeterGauge", "Connected", "已连接")
                                               : qsTranslate("MultimeterGauge", "Not Connected", "未连接")
                color: panel.connected ? Theme.accentGreen : Theme.dimText
                font.family: GenFontManager.mainFontFamily
                font.pointSize: 10
            }
        }

        Item {
            id: valueArea
            objectName: "valueArea"
            Layout.fillWidth: true
            // The Part's 56 % of the panel where there is room; on a low
            // panel only what the texts above leave, so the unit stays
            // inside the panel's border.
            Layout.preferredHeight: Math.max(0, Math.min(0.56 * panel.height,
                                                         panel.height - 2 * 1.6 * panel._w - modeLabelText.height
                                                         - connectionRow.height - 2 * 0.8 * panel._w))

            Text {
                id: numericText
                objectName: "numericText"
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                width: valueArea.width - 4 * panel._w
                height: Math.min(valueArea.height, 0.5 * panel.height)
                text: panel.valueText
                // The mark below stands in for "--".
                visible: !panel._noReading
                color: Theme.valueText
                font.family: GenFontManager.mainFontFamily
                font.bold: true
                font.pixelSize: Math.max(1, Logic.numericPixelSize(panel.width, panel.height))
                fontSizeMode: Text.Fit
                minimumPixelSize: Logic.numericMinimumPixelSize(panel._w)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }

            NoReadingMark {
                id: noReadingMark
                objectName: "noReadingMark"
                x: numericText.x
                y: numericText.y
                width: numericText.width
                height: numericText.height
                visible: panel._noReading
                digitFont: numericText.font
                minimumPixelSize: numericText.minimumPixelSize
                color: Theme.valueText
            }

            Text {
                id: unitText
                objectName: "unitText"
                anchors.right: parent.right
                anchors.rightMargin: 2.2 * panel._w
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 0.2 * panel._w
                // Measured at the full size: the text's own content size
                // would depend on the width it is fitted into.
                width: Math.max(7 * panel._w, unitMetrics.width + 1 * panel._w)
                height: Math.max(3.2 * panel._w, unitMetrics.height)
                text: panel.unitText
                color: Theme.accent
                font.family: GenFontManager.mainFontFamily
                font.pixelSize: Math.max(1, Logic.unitPixelSize(panel.height, panel._w))
                fontSizeMode: Text.Fit
                minimumPixelSize: Logic.unitMinimumPixelSize(panel._w)
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignBottom

                TextMetrics {
                    id: unitMetrics
                    font: unitText.font
                    text: unitText.text
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
