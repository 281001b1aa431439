import QtQuick 2.15

// The page's background: a dark vertical gradient and two soft shapes.
Item {
    id: backdrop
    property var page

    readonly property real _op: page.pageBackgroundOpacity

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: backdrop.page.bgColor(backdrop.page.pageTop, 1) }
            GradientStop { position: 1; color: backdrop.page.bgColor(backdrop.page.pageBottom, 1) }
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
