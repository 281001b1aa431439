import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../customize"

// A large reading: title with its icon pill, the value, and a hint below.
Rectangle {
    id: card

    property string titleText: ""
    property string valueText: "--"
    property color accentColor: "#4BC8FF"
    property string unitHint: ""
    property string iconText: ""
    // Set by the page: its metrics and colours.
    property var page: null

    readonly property real w: page ? page.w : 8
    readonly property bool compact: page ? page.compactLayout : false
    function pick(normal, compactValue) { return compact ? compactValue : normal }

    radius: 16
    color: page ? page.bgColor(page.cardColor, 0.9) : "#111A22"
    border.width: 1
    border.color: page ? page.bgColor(page.cardBorder, 0.95) : "#263642"
    clip: true

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 0.44 * parent.height
        radius: parent.radius
        color: Qt.rgba(1, 1, 1, 0.035 * (card.page ? card.page.pageBackgroundOpacity : 1))
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: parent.radius
        anchors.rightMargin: parent.radius
        height: 1
        color: Qt.rgba(1, 1, 1, 0.05 * (card.page ? card.page.pageBackgroundOpacity : 1))
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: card.pick(1.4, 1) * card.w
        spacing: card.pick(0.6, 0.35) * card.w

        Item {
            Layout.preferredHeight: card.compact ? 0 : 1.2 * card.w
            visible: !card.compact
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0.8 * card.w
            GenLabel {
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: card.titleText
                color: card.page ? card.page.titleColor : "#D8E0E8"
                font.pointSize: card.page ? card.page.adaptivePoint(15, 12) : 15
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "iconPill"
                visible: card.iconText !== ""
                Layout.preferredWidth: 4 * card.w
                Layout.preferredHeight: 2.5 * card.w
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.18 * (card.page ? card.page.pageBackgroundOpacity : 1))
                border.width: 1
                border.color: Qt.rgba(card.accentColor.r, card.accentColor.g, card.accentColor.b,
                                      0.34 * (card.page ? card.page.pageBackgroundOpacity : 1))
                GenLabel {
                    anchors.centerIn: parent
                    text: card.iconText
                    color: card.accentColor
                    font.pointSize: card.page ? card.page.adaptivePoint(12, 10) : 12
                }
            }
        }
        GenLabel {
            objectName: "cardValue"
            Layout.fillWidth: true
            text: card.valueText
            color: card.accentColor
            font.pointSize: card.page ? card.page.adaptivePoint(33, 27) : 33
            elide: Text.ElideRight
        }
        GenLabel {
            objectName: "cardHint"
            Layout.fillWidth: true
            visible: card.unitHint !== ""
            text: card.unitHint
            color: card.page ? card.page.dimText : "#8E9AA8"
            font.pointSize: card.page ? card.page.adaptivePoint(10, 9) : 10
            elide: Text.ElideRight
        }
        Item { Layout.fillHeight: true }
    }
}
