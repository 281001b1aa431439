import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../customize"
import "../common"

// A smaller reading with an accent bar down its left side.
ChargeCard {
    id: card
    radius: 14
    // What the title and the value need: the row grows to it rather than
    // cutting the value off when the window's font is large for its height.
    // Summed from the two texts rather than read from the column, whose
    // implicit height the layout recomputes while it places the card (a
    // binding loop each time the card is built).
    implicitHeight: titleLabel.implicitHeight + column.spacing + valueLabel.implicitHeight
                    + 2 * card.pick(1.3, 0.9) * card.unit

    RowLayout {
        anchors.fill: parent
        anchors.margins: card.pick(1.3, 0.9) * card.unit
        spacing: card.pick(1.1, 0.8) * card.unit

        Rectangle {
            objectName: "accentBar"
            Layout.fillHeight: true
            Layout.preferredWidth: 0.6 * card.unit
            radius: width / 2
            color: card.accentColor
        }
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            GenLabel {
                id: titleLabel
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: card.titleText
                color: Theme.chargeDimText
                font.pointSize: card.point(11, 10)
                elide: Text.ElideRight
            }
            GenLabel {
                id: valueLabel
                objectName: "cardValue"
                Layout.fillWidth: true
                text: card.valueText
                color: card.accentColor
                font.pointSize: card.point(26, 20)
                elide: Text.ElideRight
            }
        }
    }
}
