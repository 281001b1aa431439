import QtQuick 2.15
import QtQuick.Window 2.15

// A page's vertical background gradient. The page area ends at the window
// frame's bottom-right corner, which the frame rounds; the page must not
// paint a square corner over that rounding, so the last few pixels of the
// gradient are drawn as a strip whose right end is rounded like the frame.
// Outside the program's window (tests, previews) nothing is rounded.
Item {
    id: background

    property color topColor: "black"
    property color bottomColor: "black"

    readonly property var _window: Window.window
    readonly property real cornerRadius: (_window && _window.radiusValue !== undefined && _window.frameMargin > 0)
                                         ? Math.min(_window.radiusValue, width / 2, height / 2) : 0
    // The gradient's colour at the top of the strip.
    readonly property real _split: height > 0 ? (height - cornerRadius) / height : 1
    readonly property color _splitColor: Qt.rgba(topColor.r + (bottomColor.r - topColor.r) * _split,
                                                 topColor.g + (bottomColor.g - topColor.g) * _split,
                                                 topColor.b + (bottomColor.b - topColor.b) * _split,
                                                 topColor.a + (bottomColor.a - topColor.a) * _split)

    Rectangle {
        objectName: "pageGradient"
        width: parent.width
        height: parent.height - background.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0; color: background.topColor }
            GradientStop { position: 1; color: background._splitColor }
        }
    }
    Rectangle {
        visible: background.cornerRadius > 0
        y: parent.height - background.cornerRadius
        width: parent.width - background.cornerRadius
        height: background.cornerRadius
        color: background.bottomColor
    }
    Item {
        visible: background.cornerRadius > 0
        x: parent.width - background.cornerRadius
        y: parent.height - background.cornerRadius
        width: background.cornerRadius
        height: background.cornerRadius
        clip: true
        Rectangle {
            x: -background.cornerRadius
            y: -background.cornerRadius
            width: 2 * background.cornerRadius
            height: 2 * background.cornerRadius
            radius: background.cornerRadius
            color: background.bottomColor
        }
    }
}
