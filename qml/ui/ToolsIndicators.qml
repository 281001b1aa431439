import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls 2.15 as Controls2
import GenToolbox 1.0
import "../customize"
import "../customize" as Customize
import "../toolsUI/common"

// The navigation menu: one checkable button per tool page of the registry.
Flickable {
    id: root

    property alias model: repeater.model
    property int currentIndex: 0
    property bool collapsed: false
    readonly property real backgroundOpacity: (Window.window && Window.window.windowBackgroundOpacity !== undefined)
                                              ? Window.window.windowBackgroundOpacity : 1
    property real collapsedButtonHeight: 42
    property real expandedButtonHeight: 54

    signal sClick(string title, url url)
    signal sClick2(int index, string title, url url)

    function _entry(index) {
        var m = repeater.model
        if (!m)
            return null
        if (m.length !== undefined)
            return m[index]
        return null
    }

    function selectIndex(index, emitSignal) {
        if (!repeater.model || index < 0 || index >= repeater.count)
            return
        currentIndex = index
        for (var i = 0; i < repeater.count; ++i) {
            var button = repeater.itemAt(i)
            if (button)
                button.checked = (i === index)
        }
        if (emitSignal === undefined || emitSignal) {
            var entry = _entry(index)
            var title = entry ? entry.title : ""
            var url = entry ? entry.url : ""
            sClick(title, url)
            sClick2(index, title, url)
        }
    }

    function init(emitSignal) {
        if (repeater.count > 0)
            selectIndex(currentIndex, emitSignal)
    }

    contentWidth: width
    contentHeight: Math.max(column.height + 80, height)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Controls1.ExclusiveGroup { id: group }

    // On a small screen the entries may not all fit; a flickable alone gives
    // no sign that more lies below, so the bar stays shown while they do not.
    readonly property bool _overflowing: contentHeight > height + 0.5
    Controls2.ScrollBar.vertical: Controls2.ScrollBar {
        id: scrollBar
        objectName: "menuScrollBar"
        policy: root._overflowing ? Controls2.ScrollBar.AlwaysOn : Controls2.ScrollBar.AlwaysOff
        width: 6
        padding: 1
        contentItem: Rectangle {
            implicitWidth: 4
            radius: width / 2
            color: scrollBar.pressed || scrollBar.hovered ? Theme.controlHover : Qt.rgba(0.22, 0.88, 0.82, 0.55)
        }
    }

    Column {
        id: column
        objectName: "menuColumn"
        y: 10
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        width: root.width - (root.collapsed ? 12 : 20)
        Behavior on width { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        Repeater {
            id: repeater

            delegate: GenButton {
                id: entryButton
                objectName: "menuButton" + index
                width: column.width
                height: root.collapsed ? root.collapsedButtonHeight : root.expandedButtonHeight
                Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                checkable: true
                exclusiveGroup: group
                text: ""
                backgroundOpacity: root.backgroundOpacity
                // A new button starts in step with currentIndex; selectIndex()
                // keeps the buttons in step after that.
                checked: index === root.currentIndex
                onClicked: root.selectIndex(index, true)

                Image {
                    objectName: "menuIcon" + index
                    anchors.centerIn: parent
                    width: root.collapsed ? 24 : 26
                    height: width
                    sourceSize: Qt.size(52, 52)
                    source: modelData.icon
                    fillMode: Image.PreserveAspectFit
                    opacity: root.collapsed ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 140 } }
                }

                Row {
                    objectName: "menuRow" + index
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    opacity: root.collapsed ? 0 : 1
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 120 } }

                    Image {
                        width: 24
                        height: 24
                        sourceSize: Qt.size(48, 48)
                        source: modelData.icon
                        fillMode: Image.PreserveAspectFit
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "menuTitle" + index
                        width: parent.width - 24 - parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.title
                        font.pixelSize: 16
                        font.family: Customize.GenFontManager.mainFontFamily
                        color: GenToolbox.genPalette.buttonText
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    // In the content, at its bottom: with few pages that is the bottom of the
    // menu; when the buttons need scrolling, the 80 px below them hold these.
    Text {
        objectName: "versionLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 45
        visible: !root.collapsed
        text: qsTr("Version:", "版本号:") + GenToolbox.version
        font.pointSize: 11
        font.family: Customize.GenFontManager.mainFontFamily
        color: GenToolbox.genPalette.buttonText
    }
    Text {
        objectName: "rightsLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        visible: !root.collapsed
        text: qsTr("© Ampliq. All rights reserved.", "Ampliq 版权所有")
        font.pointSize: 11
        font.family: Customize.GenFontManager.mainFontFamily
        color: GenToolbox.genPalette.buttonText
        elide: Text.ElideRight
        width: Math.min(implicitWidth, root.width - 8)
        horizontalAlignment: Text.AlignHCenter
    }
}
