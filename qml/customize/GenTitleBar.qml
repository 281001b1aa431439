import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import GenToolbox 1.0
import "." as Customize
import "../toolsUI/common"

// Title bar of the frameless main window: drag to move, double click to
// maximise, and the window buttons. The window it acts on is the one it is
// shown in; the main window provides toggleAlwaysOnTop() and
// manualCheckUpdate().
Item {
    id: root

    property real buttonW: 18

    readonly property var _window: Window.window
    readonly property bool isMaximized: _window ? _window.visibility === Window.Maximized : false
    readonly property bool _onTop: _window && _window.alwaysOnTop === true
    readonly property color _textColor: GenToolbox.genPalette.text

    function toggleMaximized() {
        if (!_window)
            return
        if (isMaximized)
            _window.showNormal()
        else
            _window.showMaximized()
    }

    height: 35
    z: 1

    MouseArea {
        id: dragArea
        objectName: "dragArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton

        property point pressPoint: Qt.point(0, 0)
        property bool doubleClicked: false

        onPressed: {
            pressPoint = Qt.point(mouse.x, mouse.y)
            doubleClicked = false
        }
        onDoubleClicked: {
            doubleClicked = true
            root.toggleMaximized()
        }
        onPositionChanged: {
            var win = root._window
            if (!pressed || doubleClicked || !win || win.visibility === Window.FullScreen)
                return
            if (win.visibility === Window.Maximized) {
                // Pulling a maximised window off its place restores it first;
                // the next moves then carry the normal-size window.
                win.showNormal()
                return
            }
            win.x += mouse.x - pressPoint.x
            win.y += mouse.y - pressPoint.y
        }
    }

    component TitleButton: Rectangle {
        id: button
        property alias iconSource: icon.source
        property alias hovered: area.containsMouse
        property color iconColor: root._textColor
        property real iconScale: 1
        property string tip: ""
        signal clicked()

        width: root.buttonW
        height: root.buttonW
        y: 10
        color: "transparent"

        Customize.GenColoredImage {
            id: icon
            anchors.centerIn: parent
            width: parent.width * button.iconScale
            height: parent.height * button.iconScale
            color: button.iconColor
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            onClicked: button.clicked()
        }
        ToolTip.visible: tip !== "" && area.containsMouse
        ToolTip.text: tip
        ToolTip.delay: 300
    }

    TitleButton {
        id: closeBtn
        objectName: "closeBtn"
        anchors.right: parent.right
        anchors.rightMargin: 10
        iconSource: "qrc:/basic/close.svg"
        color: hovered ? "red" : "transparent"
        iconColor: hovered ? "white" : root._textColor
        onClicked: if (root._window) root._window.close()
    }

    TitleButton {
        id: normBtn
        objectName: "normBtn"
        anchors.right: closeBtn.left
        anchors.rightMargin: 10
        iconSource: "qrc:/basic/min.svg"
        color: hovered ? "red" : "transparent"
        iconColor: root._textColor
        onClicked: root.toggleMaximized()
    }

    TitleButton {
        id: minBtn
        objectName: "minBtn"
        anchors.right: normBtn.left
        anchors.rightMargin: 10
        iconSource: "qrc:/basic/max.svg"
        color: hovered ? "red" : "transparent"
        iconColor: hovered ? "white" : root._textColor
        onClicked: if (root._window) root._window.showMinimized()
    }

    TitleButton {
        id: topmostBtn
        objectName: "topmostBtn"
        anchors.right: minBtn.left
        anchors.rightMargin: 10
        iconSource: root._onTop ? "qrc:/basic/Pinned.svg" : "qrc:/basic/Unpin.svg"
        iconScale: 0.88
        radius: 3
        color: root._onTop ? Qt.rgba(0.22, 0.88, 0.82, hovered ? 0.34 : 0.22)
                           : (hovered ? Qt.rgba(0.22, 0.88, 0.82, 0.18) : "transparent")
        border.width: root._onTop ? 1 : 0
        border.color: Qt.rgba(0.22, 0.88, 0.82, 0.72)
        iconColor: (hovered || root._onTop) ? Theme.controlHover : root._textColor
        tip: root._onTop ? qsTr("Cancel topmost", "取消置顶") : qsTr("Topmost", "窗口置顶")
        onClicked: if (root._window) root._window.toggleAlwaysOnTop()
    }

    TitleButton {
        id: updateBtn
        objectName: "updateBtn"
        anchors.right: topmostBtn.left
        anchors.rightMargin: 10
        iconSource: "qrc:/res/serching2.svg"
        color: hovered ? Qt.rgba(0.22, 0.88, 0.82, 0.22) : "transparent"
        iconColor: hovered ? Theme.controlHover : root._textColor
        tip: qsTr("Check update", "检测更新")
        onClicked: if (root._window) root._window.manualCheckUpdate()
    }

    Customize.RecordControl {
        id: recordControl
        objectName: "recordControl"
        anchors.right: updateBtn.left
        anchors.rightMargin: 14
        y: 10 + (root.buttonW - height) / 2
        buttonW: root.buttonW
        textColor: root._textColor
        // "Open" shows the recording in the window's own recordings view.
        openPath: function (path) {
            return root._window && typeof root._window.openRecording === "function"
                    ? root._window.openRecording(path) : false
        }
    }
}
