import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"

// One card of the value strip: a muted title over a large coloured value.
Rectangle {
    id: card

    property string title: ""
    property string valueText: ""
    property color valueColor: "white"
    property bool showDot: false
    property color dotColor: "transparent"
    property real valueSize: 18
    property real pageOpacity: 1
    readonly property real _w: ScreenTools.defaultFontPixelWidth

    Layout.fillWidth: true
    Layout.fillHeight: true
    Layout.preferredWidth: 1
    radius: 10
    color: Theme.bgColor(Theme.cardFill, 1, pageOpacity)
    border.width: 1
    border.color: Theme.bgColor(Theme.cardBorder, 1, pageOpacity)
    clip: true

    Column {
        anchors.fill: parent
        anchors.margins: 0.72 * card._w
        spacing: 2

        Text {
            id: titleText
            objectName: "title"
            width: parent.width
            text: card.title
            color: Theme.wave.mutedText
            font.pointSize: 10
            font.family: GenFontManager.mainFontFamily
            elide: Text.ElideRight
        }
        Row {
            spacing: 0.6 * card._w
            width: parent.width
            Rectangle {
                visible: card.showDot
                width: 10
                height: 10
                radius: 5
                anchors.verticalCenter: parent.verticalCenter
                color: card.dotColor
            }
            Text {
                objectName: "value"
                text: card.valueText
                color: card.valueColor
                font.pointSize: card.valueSize
                font.family: GenFontManager.mainFontFamily
                width: parent.width - (card.showDot ? 10 + parent.spacing : 0)
                height: card.height - 2 * 0.72 * card._w - 2 - titleText.height
                // On a narrow window the value shrinks rather than losing
                // its last digits.
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: 9
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
