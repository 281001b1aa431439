import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../customize"
import "../common"

// A large reading: title with its icon pill, the value, and a hint below.
ChargeCard {
    id: card
    radius: 16

    property string unitHint: ""
    property string iconText: ""

    chrome: [
        Rectangle {
            width: card.width
            height: 0.44 * card.height
            radius: card.radius
            color: Qt.rgba(1, 1, 1, 0.035 * card.pageOpacity)
        },
        Rectangle {
            x: card.radius
            width: card.width - 2 * card.radius
            height: 1
            color: Qt.rgba(1, 1, 1, 0.05 * card.pageOpacity)
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: card.pick(1.4, 1) * card.unit
        spacing: card.pick(0.6, 0.35) * card.unit

        Item {
            Layout.preferredHeight: card.compact ? 0 : 1.2 * card.unit
            visible: !card.compact
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0.8 * card.unit
            GenLabel {
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: card.titleText
                color: Theme.chargeTitleText
                font.pointSize: card.point(15, 12)
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "iconPill"
                visible: card.iconText !== ""
                Layout.preferredWidth: 4 * card.unit
                Layout.preferredHeight: 2.5 * card.unit
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.18 * card.pageOpacity)
                border.width: 1
                border.color: Qt.rgba(card.accentColor.r, card.accentColor.g, card.accentColor.b,
                                      0.34 * card.pageOpacity)
                GenLabel {
                    anchors.centerIn: parent
                    text: card.iconText
                    color: card.accentColor
                    font.pointSize: card.point(12, 10)
                }
            }
        }
        GenLabel {
            objectName: "cardValue"
            Layout.fillWidth: true
            text: card.valueText
            color: card.accentColor
            font.pointSize: card.point(33, 27)
            elide: Text.ElideRight
        }
        GenLabel {
            objectName: "cardHint"
            Layout.fillWidth: true
            visible: card.unitHint !== ""
            text: card.unitHint
            color: Theme.chargeDimText
            font.pointSize: card.point(10, 9)
            elide: Text.ElideRight
        }
        Item { Layout.fillHeight: true }
    }
}
