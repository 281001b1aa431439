import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"

// One function button: its number in a circle and its name.
Rectangle {
    id: button
    // The page's background opacity: every fill follows it.
    property real pageOpacity: 1
    property int mode: 0
    property bool active: false
    property string label: ""
    signal chosen(int mode)

    Layout.fillWidth: true
    Layout.fillHeight: true
    Layout.preferredWidth: 1 // equal shares of the row

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _op: pageOpacity
    readonly property real _a: Math.max(0.45, _op)
    readonly property color _textColor: active ? Theme.textOnAccent : Theme.modeText

    radius: 10
    border.width: 1
    border.color: active ? Qt.rgba(0.22, 0.88, 0.82, 0.7 * _op) : Qt.rgba(0.7, 0.84, 0.9, 0.14 * _op)
    gradient: Gradient {
        GradientStop {
            position: 0
            color: button.active ? Qt.rgba(0.21, 0.88, 0.82, button._a) : Theme.bgColor(Qt.rgba(0.11, 0.16, 0.2, 1), 1, button._op)
        }
        GradientStop {
            position: 0.45
            color: button.active ? Qt.rgba(0.13, 0.75, 0.69, button._a) : Theme.bgColor(Qt.rgba(0.08, 0.13, 0.17, 1), 1, button._op)
        }
        GradientStop {
            position: 1
            color: button.active ? Qt.rgba(0.08, 0.55, 0.51, button._a) : Theme.bgColor(Theme.pageTop, 1, button._op)
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: button.radius - 1
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, (button.active ? 0.16 : 0.07) * button._op)
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 0.4 * parent.height
        radius: button.radius
        color: Qt.rgba(1, 1, 1, (button.active ? 0.16 : 0.05) * button._op)
    }
    Rectangle {
        objectName: "bottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: button.radius
        anchors.rightMargin: button.radius
        height: button.active ? 3 : 1
        color: button.active ? Theme.modeIconLit : Theme.modeIconIdle
    }

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 1 * button._w
        anchors.rightMargin: 1 * button._w
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.7 * button._w

        Rectangle {
            width: 2.1 * button._w
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.rgba(1, 1, 1, (button.active ? 0.14 : 0.08) * button._op)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, (button.active ? 0.18 : 0.1) * button._op)
            Text {
                anchors.centerIn: parent
                text: button.mode
                font.family: GenFontManager.mainFontFamily
                font.pointSize: 11
                font.bold: true
                color: button.active ? Theme.textOnAccent : Theme.modeCaption
            }
        }
        Text {
            objectName: "modeButtonText"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 2.1 * button._w - parent.spacing
            height: button.height
            verticalAlignment: Text.AlignVCenter
            // A long name on a narrow window is set smaller rather than cut
            // (down to the page's 10 points); only below that is it elided.
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: 10
            elide: Text.ElideRight
            text: button.label
            font.family: GenFontManager.mainFontFamily
            font.pointSize: 12
            font.bold: button.active
            color: button._textColor
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.chosen(button.mode)
    }
}
