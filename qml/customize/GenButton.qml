import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import GenToolbox 1.0
import "." as Customize

Button {
    id: control

    property real backgroundOpacity: 1
    property bool primary: false
    property real pointSize: 11
    property bool showBorder: true
    property real backRadius: 4
    property real heightFactor: 0.5
    property color defaultBorderColor: GenToolbox.genPalette.button

    // Hover as this button tracks it (see the guard below). Starts forced off
    // so that a button created under a resting pointer does not light up
    // before the pointer has entered it once.
    property bool _hoverForcedOff: true
    property point _lastCursor: Qt.point(0, 0)
    // Where the global cursor is; a function so that tests can stand in for
    // the pointer without moving the real one.
    property var cursorPosition: function () {
        return Qt.point(GenToolbox.screenTool.mouseX(), GenToolbox.screenTool.mouseY())
    }
    property alias _hoverGuardInterval: _hoverGuard.interval

    // The width the icon and the text need with the style's padding: a
    // caller that sizes the button by its height takes at least this, so a
    // longer translation widens the button instead of being cut.
    readonly property real fittingWidth: Math.ceil(16 + (String(iconSource) !== "" ? _fontMetrics.height + 16 : 0)
                                                   + (text !== "" ? _textMetrics.advanceWidth + 16 : 0))
    FontMetrics {
        id: _fontMetrics
        font.pointSize: control.pointSize
        font.family: Customize.GenFontManager.mainFontFamily
    }
    TextMetrics {
        id: _textMetrics
        font: _fontMetrics.font
        text: control.text
    }

    // Shown as active: checked, pressed, or under the pointer.
    readonly property bool lit: control.checked || ((control.pressed || _hoverArea.containsMouse) && !_hoverForcedOff)

    function fadedColor(c, opacity) {
        var a = Math.max(0, Math.min(1, opacity))
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    clip: true
    activeFocusOnPress: true

    style: ButtonStyle {
        padding {
            left: 8
            right: 8
            top: Math.round(10 * control.heightFactor)
            bottom: Math.round(10 * control.heightFactor)
        }
        background: Rectangle {
            objectName: "background"
            implicitWidth: 120
            implicitHeight: 40
            radius: control.backRadius
            color: control.fadedColor(control.lit ? GenToolbox.genPalette.selectButtonColor
                                                         : (control.primary ? GenToolbox.genPalette.primaryButton
                                                                            : GenToolbox.genPalette.button),
                                      control.backgroundOpacity)
            border.width: control.showBorder ? 1 : 0
            border.color: control.fadedColor(control.lit ? GenToolbox.genPalette.selectButtonBorderColor
                                                                : control.defaultBorderColor,
                                             control.backgroundOpacity)
        }
        label: Item {
            implicitWidth: labelRow.implicitWidth
            implicitHeight: labelRow.implicitHeight
            Row {
                id: labelRow
                anchors.centerIn: parent
                spacing: 0
                Customize.GenColoredImage {
                    color: "white"
                    source: control.iconSource
                    width: labelText.implicitHeight
                    height: width
                    visible: String(control.iconSource) !== ""
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    id: labelText
                    text: control.text
                    visible: control.text !== ""
                    color: GenToolbox.genPalette.buttonText
                    font.pointSize: control.pointSize
                    font.family: Customize.GenFontManager.mainFontFamily
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 8
                    bottomPadding: 8
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    // Stuck-hover guard. A frameless window that loses the pointer to another
    // window (or to a native resize) may never deliver the leave event; the
    // button would then stay lit. While hovered, the guard compares the
    // global cursor with the last position seen inside the button: if it
    // moved without this button seeing the move, the pointer is elsewhere.
    // The area takes no buttons, so presses and clicks go to the button.
    MouseArea {
        id: _hoverArea
        objectName: "hoverArea"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
        onEntered: {
            control._lastCursor = control.cursorPosition()
            control._hoverForcedOff = false
            _hoverGuard.start()
        }
        onExited: {
            control._hoverForcedOff = false
            _hoverGuard.stop()
        }
        onPositionChanged: control._lastCursor = control.cursorPosition()
    }

    Timer {
        id: _hoverGuard
        interval: 250
        repeat: true
        onTriggered: {
            var p = control.cursorPosition()
            control._hoverForcedOff = (p.x !== control._lastCursor.x || p.y !== control._lastCursor.y)
        }
    }
}
