import QtQuick 2.15

Rectangle {
    property real diameter: 10
    width: diameter
    height: diameter
    radius: diameter / 2
}
