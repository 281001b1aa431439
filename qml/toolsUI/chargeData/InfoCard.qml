import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../customize"

// A smaller reading with an accent bar down its left side.
Rectangle {
    id: card

    property string titleText: ""
    property string valueText: "--"
    property color accentColor: "#4BC8FF"
    property var page: null

    readonly property real w: page ? page.w : 8
    readonly property bool compact: page ? page.compactLayout : false
    function pick(normal, compactValue) { return compact ? compactValue : normal }

    radius: 14
    color: page ? page.bgColor(page.cardColor, 0.9) : "#111A22"
    border.width: 1
    border.color: page ? page.bgColor(page.cardBorder, 0.95) : "#263642"
    clip: true
    // What the title and the value need: the row grows to it rather than
    // cutting the value off when the window's font is large for its height.
    implicitHeight: column.implicitHeight + 2 * card.pick(1.3, 0.9) * card.w

    RowLayout {
        anchors.fill: parent
        anchors.margins: card.pick(1.3, 0.9) * card.w
        spacing: card.pick(1.1, 0.8) * card.w

        Rectangle {
            objectName: "accentBar"
            Layout.fillHeight: true
            Layout.preferredWidth: 0.6 * card.w
            radius: width / 2
            color: card.accentColor
        }
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            GenLabel {
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: card.titleText
                color: card.page ? card.page.dimText : "#8E9AA8"
                font.pointSize: card.page ? card.page.adaptivePoint(11, 10) : 11
                elide: Text.ElideRight
            }
            GenLabel {
                objectName: "cardValue"
                Layout.fillWidth: true
                text: card.valueText
                color: card.accentColor
                font.pointSize: card.page ? card.page.adaptivePoint(26, 20) : 26
                elide: Text.ElideRight
            }
        }
    }
}
