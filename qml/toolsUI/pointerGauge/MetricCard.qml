import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"

// One reading under the dial: title above, value in the card's accent.
Rectangle {
    id: card

    property string titleText: ""
    property string valueText: "--"
    property color accentColor: Theme.accentBlue
    property color titleColor: Theme.dimText
    readonly property real w: ScreenTools.defaultFontPixelWidth

    radius: 10
    border.width: 1

    Rectangle {
        width: 4
        radius: 2
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: card.radius / 2
        anchors.bottomMargin: card.radius / 2
        color: card.accentColor
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 1.15 * card.w
        anchors.rightMargin: 0.75 * card.w
        anchors.topMargin: 0.55 * card.w
        anchors.bottomMargin: 0.45 * card.w
        spacing: 0

        GenLabel {
            objectName: "metricTitle"
            Layout.fillWidth: true
            text: card.titleText
            color: card.titleColor
            font.pointSize: 9.5
            elide: Text.ElideRight
        }
        GenLabel {
            objectName: "metricValue"
            Layout.fillWidth: true
            text: card.valueText
            color: card.accentColor
            font.pointSize: 18
            // In the smallest window four cards share little room: the
            // value gets smaller before it loses digits to the elision.
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: 10
            elide: Text.ElideRight
        }
    }
}
