import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../customize"

// One signal line's voltage: dot and name on top, the value at the bottom.
Rectangle {
    id: card

    property string titleText: ""
    property string valueText: "--"
    property color accentColor: "#4BC8FF"
    property var page: null

    readonly property real w: page ? page.w : 8
    readonly property bool compact: page ? page.compactLayout : false
    function pick(normal, compactValue) { return compact ? compactValue : normal }

    radius: 12
    color: page ? page.bgColor(page.cardColor, 0.9) : "#111A22"
    border.width: 1
    border.color: page ? page.bgColor(page.cardBorder, 0.95) : "#263642"
    clip: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: card.pick(1.1, 0.9) * card.w
        spacing: card.pick(6, 3)

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                objectName: "accentDot"
                Layout.preferredWidth: 8
                Layout.preferredHeight: 8
                radius: 4
                color: card.accentColor
            }
            GenLabel {
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: card.titleText
                color: card.page ? card.page.titleColor : "#D8E0E8"
                font.pointSize: card.page ? card.page.adaptivePoint(12, 11) : 12
                elide: Text.ElideRight
            }
        }
        Item { Layout.fillHeight: true }
        GenLabel {
            objectName: "cardValue"
            Layout.fillWidth: true
            text: card.valueText
            color: card.accentColor
            font.pointSize: card.page ? card.page.adaptivePoint(21, 19) : 21
            elide: Text.ElideRight
        }
    }
}
