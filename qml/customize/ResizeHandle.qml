import QtQuick 2.15
import QtQuick.Window 2.15
import GenControl.ScreenTools 1.0

// One edge or corner of the frameless window. It only reports the drag; the
// window works out the geometry, so all eight handles share one rule.
MouseArea {
    id: root

    property Window targetWindow: null
    property bool resizeLeft: false
    property bool resizeTop: false
    property bool resizeRight: false
    property bool resizeBottom: false
    property bool useSystemResize: false
    property bool systemResizeActive: false

    signal resizeStarted()
    signal resizeRequested(bool left, bool top, bool right, bool bottom)
    signal resizeFinished()

    function _finish() {
        if (!systemResizeActive)
            resizeFinished()
        systemResizeActive = false
    }

    enabled: targetWindow !== null
             && targetWindow.visibility !== Window.Maximized
             && targetWindow.visibility !== Window.FullScreen
    acceptedButtons: Qt.LeftButton
    z: 100
    cursorShape: ((resizeLeft && resizeTop) || (resizeRight && resizeBottom)) ? Qt.SizeFDiagCursor
               : ((resizeRight && resizeTop) || (resizeLeft && resizeBottom)) ? Qt.SizeBDiagCursor
               : (resizeLeft || resizeRight) ? Qt.SizeHorCursor
               : Qt.SizeVerCursor

    onPressed: {
        resizeStarted()
        if (useSystemResize) {
            systemResizeActive = ScreenTools.startSystemResizeForWindow(targetWindow, resizeLeft, resizeTop,
                                                                        resizeRight, resizeBottom) === true
            // The system owns the drag from here; the window will not see
            // the moves, so it must not wait for them.
            if (systemResizeActive)
                resizeFinished()
        }
    }
    onPositionChanged: {
        if (pressed && !systemResizeActive)
            resizeRequested(resizeLeft, resizeTop, resizeRight, resizeBottom)
    }
    onReleased: _finish()
    onCanceled: _finish()
}
