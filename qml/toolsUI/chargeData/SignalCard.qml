import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../customize"
import "../common"

// One signal line's voltage: dot and name on top, the value at the bottom.
ChargeCard {
    id: card
    radius: 12

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: card.pick(1.1, 0.9) * card.unit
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
                color: Theme.chargeTitleText
                font.pointSize: card.point(12, 11)
                elide: Text.ElideRight
            }
        }
        Item { Layout.fillHeight: true }
        GenLabel {
            objectName: "cardValue"
            Layout.fillWidth: true
            text: card.valueText
            color: card.accentColor
            font.pointSize: card.point(21, 19)
            elide: Text.ElideRight
        }
    }
}
