import QtQuick 2.15
import "../common"

// The page's background: a dark vertical gradient and two soft shapes.
Item {
    id: backdrop
    // The page's background opacity: every fill follows it.
    property real pageOpacity: 1

    readonly property real _op: pageOpacity

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.bgColor(Theme.pageTop, 1, backdrop._op) }
            GradientStop { position: 1; color: Theme.bgColor(Theme.pageBottom, 1, backdrop._op) }
        }
    }
    Rectangle {
        width: 0.34 * backdrop.width
        height: 0.42 * backdrop.height
        x: -0.15 * width
        y: -0.1 * height
        radius: width / 2
        color: Qt.rgba(0.13, 0.62, 0.84, 0.08 * backdrop._op)
    }
    Rectangle {
        width: 0.26 * backdrop.width
        height: 0.32 * backdrop.height
        x: 0.76 * backdrop.width
        y: 0.05 * backdrop.height
        radius: width / 2
        color: Qt.rgba(0.2, 0.9, 0.82, 0.06 * backdrop._op)
    }
}
